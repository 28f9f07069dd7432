/*
 * Gets the current time from the Date header of a web reply and falls back to the device clock.
 * GetNetDateTime sends the request, ParseDateHeader turns the header into a local reading, and
 * IsPlausible holds that against the build day and the device's clock. Whichever clock is used,
 * netTime is stored before doneAction receives it.
 */
#include "game/net/NetworkTool.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "game/data/DateScan.h"
#include "game/net/AppConfig.h"
#include "game/net/DeviceClock.h"

// Holds the device clock's start-up reading until the first GetNetDateTime finishes.
DateTime NetworkTool::netTime = DeviceClock::Now();

namespace {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

std::string Trimmed(std::string s) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
  return s;
}

// The whole text must match the pattern; the offset it names is taken off.
std::optional<UtcTime> ParseExact(const std::string& text, const char* pattern) {
  const std::optional<ScannedDate> scanned = ScanDate(text, pattern);
  if (!scanned) return std::nullopt;
  // Local time minus its offset is universal time: 08:00 at +0800 is 00:00 UTC.
  return UtcTime(scanned->clock.time_since_epoch() - scanned->offset);
}

}  // namespace

std::optional<DateTime> NetworkTool::ParseDateHeader(std::string_view header) {
  std::string value(header);
  enum class Pattern { None, Offset, Gmt } pattern = Pattern::None;
  if (value.find("+0") != std::string::npos) {
    // "Wed, 01 Jan 2020 08:00:00 GMT+0800" becomes "Wed, 01 Jan 2020 08:00:00 +0800", the form the
    // Offset pattern reads.
    for (std::size_t at; (at = value.find("GMT")) != std::string::npos;) value.erase(at, 3);
    pattern = Pattern::Offset;
  }
  std::string upper = value;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper.find("GMT") != std::string::npos) pattern = Pattern::Gmt;

  value = Trimmed(value);
  std::optional<UtcTime> utc;
  switch (pattern) {
    case Pattern::Gmt: utc = ParseExact(value, "%a, %d %b %Y %H:%M:%S GMT"); break;
    case Pattern::Offset: utc = ParseExact(value, "%a, %d %b %Y %H:%M:%S %z"); break;
    // No zone was recognised, so the reading is returned as it stands, without conversion to local
    // time.
    case Pattern::None: return ParseDateTime(value);
  }
  if (!utc) return std::nullopt;
  return DeviceClock::ToLocal(*utc);
}

DateTime NetworkTool::BuildDay() {
  using namespace std::chrono;
  const sys_seconds built{seconds(KELVORA_BUILD_SECONDS)};
  // A build at 00:30 UTC on the 10th gives 00:00 on the 9th. The extra day is needed because net
  // times are local: five hours west of UTC, that same moment reads 19:30 on the 9th.
  return DateTime{floor<days>(built).time_since_epoch() - days(1)};
}

bool NetworkTool::IsPlausible(DateTime net, DateTime device) {
  return net >= BuildDay() && std::chrono::abs(net - device) <= kMaxSkew;
}

engine::Routine NetworkTool::GetNetDateTime(std::function<void(DateTime)> doneAction) {
  struct Answer {
    bool done = false;
    std::optional<DateTime> time;
  };
  // The callback shares ownership, so a reply arriving after the wait has ended still has
  // somewhere to write.
  auto answer = std::make_shared<Answer>();
  const std::string& url = AppConfig::Get().timeUrl;
  engine::WebRequest::Id id = 0;
  if (!url.empty()) {
    id = engine::WebRequest::Get(url, kTimeout, [answer](const engine::WebResponse& r) {
      answer->done = true;
      // A failed request still counts as done; `time` stays empty, which selects the device clock
      // below.
      if (!r.succeeded()) return;
      const std::optional<std::string> date = r.header("Date");
      if (date) answer->time = ParseDateHeader(*date);
      if (!answer->time) {
        spdlog::info("network time: no readable Date header; using the device clock");
      } else if (!IsPlausible(*answer->time, DeviceClock::Now())) {
        spdlog::warn("network time: \"{}\" is not believable; using the device clock", date->substr(0, 64));
        answer->time.reset();
      }
    });
  } else {
    // With no address there is nothing to wait for: the condition below already holds, and the
    // device clock is used.
    answer->done = true;
  }
  // The request has its own time-out; this bound makes sure the caller hears back even if the
  // answer were lost on the way.
  const double giveUpAt = engine::Time::realtimeSinceStartup() + kTimeout + 0.5;
  // A named awaiter: GCC 12 mishandles the lifetime of a braced temporary in co_await.
  engine::WaitUntil answered{
      [answer, giveUpAt] { return answer->done || engine::Time::realtimeSinceStartup() >= giveUpAt; }};
  co_await answered;
  if (!answer->done) engine::WebRequest::Cancel(id);
  netTime = answer->time.value_or(DeviceClock::Now());
  if (doneAction) doneAction(netTime);
}
