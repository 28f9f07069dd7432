// Feeds arbitrary text to the date readers: the server's "Date" header and the date texts that
// stored settings of earlier versions hold. No text may reach undefined behaviour (the asan build
// runs UBSan too), and every date read must come back the same through its text form and, within
// the stored range, through its time stamp.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include <spdlog/spdlog.h>

#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/net/DeviceClock.h"
#include "game/net/NetworkTool.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckDate(DateTime value) {
  const int year = static_cast<int>(date::year_month_day(std::chrono::floor<date::days>(value)).year());
  if (year >= 0 && year <= 9999) Require(ParseDateTime(DateTimeToText(value)) == value);
  const int stamp = DataManager::TimeToTimeStamp(value);
  if (stamp > std::numeric_limits<int>::min() && stamp < std::numeric_limits<int>::max())
    Require(std::chrono::abs(DataManager::TimeStampToTime(stamp) - value) <= std::chrono::milliseconds(500));
  (void)NetworkTool::IsPlausible(value, DeviceClock::Now());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto header = NetworkTool::ParseDateHeader(text)) CheckDate(*header);
  if (const auto stored = ParseDateTime(text)) CheckDate(*stored);
  return 0;
}
