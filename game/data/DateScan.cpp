/*
 * Reads a date text by walking a pattern and the text side by side. ScanDate picks a step for each
 * pattern character, and the Cursor, which holds the position in the text, consumes what matches;
 * the first mismatch ends the scan with nothing. Field values gather in plain ints and are joined
 * into a date only once the pattern is used up and no text remains, when the calendar and the
 * weekday are checked.
 */
#include "game/data/DateScan.h"

#include <array>
#include <cctype>

namespace {

// Sunday comes first so that a position here equals the weekday's c_encoding(), which ScanDate
// compares it with.
constexpr std::array<std::string_view, 7> kWeekdays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// at_ never passes text_.size(), so the subtraction in Name cannot wrap. A failed read leaves at_
// where it was, so the caller can try another form at the same place.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool done() const { return at_ == text_.size(); }

  // `min` to `max` decimal digits (at most 4, so the value always fits); takes nothing when
  // there are fewer than `min`.
  std::optional<int> Digits(std::size_t min, std::size_t max) {
    int value = 0;
    std::size_t n = 0;
    // Stops at `max` even when more digits follow: with 2, "123" gives 12 and leaves the "3" for
    // the next pattern character.
    while (n < max && at_ + n < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + n])))
      value = value * 10 + (text_[at_ + n++] - '0');
    if (n < min) return std::nullopt;
    at_ += n;
    return value;
  }
  // Position of a three-letter name among `names`, any case.
  template <std::size_t N>
  std::optional<int> Name(const std::array<std::string_view, N>& names) {
    if (text_.size() - at_ < 3) return std::nullopt;
    char low[3];
    for (int i = 0; i < 3; ++i) low[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_ + i])));
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == std::string_view(low, 3)) {
        at_ += 3;
        return static_cast<int>(i);
      }
    return std::nullopt;
  }
  bool Take(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<ScannedDate> ScanDate(std::string_view text, std::string_view pattern) {
  using namespace std::chrono;
  Cursor in(text);
  // A field the pattern does not name keeps its value from here: year 0, 1 January, midnight,
  // offset 0.
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, micros = 0, offset = 0;
  std::optional<int> weekday;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == ' ') {
      in.SkipBlanks();
      continue;
    }
    if (p != '%' || i + 1 == pattern.size()) {
      if (!in.Take(p)) return std::nullopt;
      continue;
    }
    std::optional<int> v;
    switch (pattern[++i]) {
      case 'Y':
        if (!(v = in.Digits(4, 4))) return std::nullopt;
        year = *v;
        break;
      case 'm':
        if (!(v = in.Digits(1, 2)) || *v < 1 || *v > 12) return std::nullopt;
        month = *v;
        break;
      case 'd':
        // No range check yet, since the month may come later in the pattern; ymd.ok() refuses day
        // 0 or 31 April at the end.
        if (!(v = in.Digits(1, 2))) return std::nullopt;
        day = *v;
        break;
      case 'H':
        if (!(v = in.Digits(1, 2)) || *v > 23) return std::nullopt;
        hour = *v;
        break;
      case 'M':
        if (!(v = in.Digits(1, 2)) || *v > 59) return std::nullopt;
        minute = *v;
        break;
      case 'S':
        if (!(v = in.Digits(1, 2)) || *v > 59) return std::nullopt;
        second = *v;
        if (in.Take('.')) {
          int scale = 1'000'000;
          // Each digit is worth a tenth of the one before, from 100000 microseconds down: ".25"
          // adds 200000 and 50000. A seventh digit stays in the text.
          for (int d = 0; d < 6 && (v = in.Digits(1, 1)); ++d) micros += *v * (scale /= 10);
          if (scale == 1'000'000) return std::nullopt;  // a point with no digit
        }
        break;
      case 'a':
        if (!(weekday = in.Name(kWeekdays))) return std::nullopt;
        break;
      case 'b':
        if (!(v = in.Name(kMonths))) return std::nullopt;
        month = *v + 1;
        break;
      case 'z': {
        const int sign = in.Take('+') ? 1 : in.Take('-') ? -1 : 0;
        const auto h = in.Digits(2, 2);
        if (!sign || !h || *h > 23) return std::nullopt;
        std::optional<int> m = 0;
        // After a colon the two minute digits are required; without one they are optional and m
        // stays 0. "+05:30" gives 330, "-0800" gives -480 and "+02" gives 120.
        if (in.Take(':'))
          m = in.Digits(2, 2);
        else if (auto plain = in.Digits(2, 2))
          m = plain;
        if (!m || *m > 59) return std::nullopt;
        offset = sign * (*h * 60 + *m);
        break;
      }
      default: return std::nullopt;
    }
  }
  if (!in.done()) return std::nullopt;
  const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                 date::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  const date::local_days days{ymd};
  if (weekday && date::weekday{days}.c_encoding() != static_cast<unsigned>(*weekday)) return std::nullopt;
  return ScannedDate{days + hours(hour) + minutes(minute) + seconds(second) + microseconds(micros), minutes(offset)};
}
