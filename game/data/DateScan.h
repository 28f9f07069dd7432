#pragma once
#include <chrono>
#include <optional>
#include <string_view>

#include <date/date.h>

// A date-time read from outside text (stored settings, a server's "Date"), with its offset
// from universal time when the text names one.
struct ScannedDate {
  date::local_time<std::chrono::microseconds> clock;  // the clock reading as written
  std::chrono::minutes offset{0};                     // "%z"; universal time = clock - offset
};

// Reads the whole of `text` by `pattern`, or nothing. Every field has a fixed number of digits
// and a range, so no text can reach an overflow:
//   %Y  four digits          %m %d %H %M %S  one or two digits; %S may carry ".f" up to 6 digits
//   %a  "Mon" ... "Sun", any case, and it must be the date's weekday
//   %b  "Jan" ... "Dec", any case
//   %z  "+hh", "+hhmm" or "+hh:mm" (or "-"), below 24 hours
//   ' ' any run of spaces and tabs, also none; any other character stands for itself
// The date must exist (no 31 April) and the time lie within the day.
[[nodiscard]] std::optional<ScannedDate> ScanDate(std::string_view text, std::string_view pattern);
