/*
 * Holds the one shared SaveData object and converts dates to and from text. Instance creates the
 * object on first use and SetInstance replaces it, both through Slot. ParseDateTime trims the
 * text, tries the 12-hour form and then a fixed list of 24-hour and date-only forms.
 */
#include "game/data/SaveData.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "game/data/DateScan.h"

std::unique_ptr<SaveData>& SaveData::Slot() {
  static std::unique_ptr<SaveData> instance;
  return instance;
}

SaveData& SaveData::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<SaveData>();
  return *slot;
}

// Destroys the previous object, so references obtained from Instance before this call dangle.
// After a null pointer, the next Instance call creates a new default object.
void SaveData::SetInstance(std::unique_ptr<SaveData> data) { Slot() = std::move(data); }

bool SaveData::IsGuideLevel(int level) {
  return std::find(GuideLevel.begin(), GuideLevel.end(), level) != GuideLevel.end();
}

std::string DateTimeToText(DateTime value) {
  // Rounding down, also before 1970, keeps the fraction from going negative. It is padded to six
  // digits: a count of 5000 prints as ".005000".
  const auto seconds = std::chrono::floor<std::chrono::seconds>(value);
  std::string text = date::format("%F %T", seconds);
  if (const auto fraction = (value - seconds).count(); fraction != 0) text += fmt::format(".{:06}", fraction);
  return text;
}

namespace {

std::optional<DateTime> ParseExactly(std::string_view text, const char* form) {
  if (auto scanned = ScanDate(text, form)) return scanned->clock;
  return std::nullopt;
}

// "1/2/2020 3:04:05 PM": the 12-hour clock is turned into the 24-hour one here.
std::optional<DateTime> ParseTwelveHour(std::string_view text) {
  if (text.size() < 3 || text[text.size() - 3] != ' ') return std::nullopt;
  const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[text.size() - 2])));
  const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  if ((a != 'A' && a != 'P') || m != 'M') return std::nullopt;
  auto value = ParseExactly(text.substr(0, text.size() - 3), "%m/%d/%Y %H:%M:%S");
  if (!value) return std::nullopt;
  // Subtracting the start of the day leaves the hour as written, which must be 1 to 12. Then 12 AM
  // becomes 0, 12 PM stays 12 and 3 PM becomes 15.
  const auto hour = std::chrono::floor<std::chrono::hours>(*value - std::chrono::floor<date::days>(*value)).count();
  if (hour < 1 || hour > 12) return std::nullopt;
  if (a == 'A' && hour == 12) *value -= std::chrono::hours(12);
  if (a == 'P' && hour != 12) *value += std::chrono::hours(12);
  return value;
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (auto twelve = ParseTwelveHour(text)) return twelve;
  // The first form that fits wins. Slashed dates are read month first, so "1/2/2020" is the second
  // of January.
  for (const char* form : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%m/%d/%Y %H:%M:%S", "%Y-%m-%d", "%m/%d/%Y"})
    if (auto value = ParseExactly(text, form)) return value;
  return std::nullopt;
}
