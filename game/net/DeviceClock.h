#pragma once
#include <functional>

#include "game/data/SaveData.h"

// The device's local wall clock. Game code reads "now" here, so tests can set the clock.
class DeviceClock {
 public:
  static DateTime Now();
  // A fixed reading, or a function; an empty function restores the real clock.
  static void Set(DateTime fixed);
  static void Set(std::function<DateTime()> source);
  static void Reset();
  // A universal time as this device's local time (TZ rules of the system).
  static DateTime ToLocal(std::chrono::sys_time<std::chrono::microseconds> utc);
};
