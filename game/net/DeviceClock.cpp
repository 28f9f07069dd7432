/*
 * Serves the local wall clock from a replaceable source, falling back to the system clock while
 * none is set.
 */
#include "game/net/DeviceClock.h"

#include <ctime>

namespace {

// A function-local static, because NetworkTool::netTime calls Now() during static initialization,
// possibly before a global here would be constructed.
std::function<DateTime()>& Source() {
  static std::function<DateTime()> source;
  return source;
}

}  // namespace

DateTime DeviceClock::ToLocal(std::chrono::sys_time<std::chrono::microseconds> utc) {
  using namespace std::chrono;
  // Straight to seconds: the system clock's own unit (nanoseconds) ends in 2262.
  const std::time_t seconds = floor<std::chrono::seconds>(utc).time_since_epoch().count();
  std::tm local{};
  localtime_r(&seconds, &local);
  // An offset of 7200 turns 12:00 UTC into 14:00; adding it to `utc` itself keeps the
  // microseconds.
  return DateTime{utc.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff)};
}

DateTime DeviceClock::Now() {
  if (Source()) return Source()();
  return ToLocal(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

void DeviceClock::Set(DateTime fixed) {
  Source() = [fixed] { return fixed; };
}

void DeviceClock::Set(std::function<DateTime()> source) { Source() = std::move(source); }

void DeviceClock::Reset() { Source() = nullptr; }
