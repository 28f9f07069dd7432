#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Routine.h"
#include "game/data/SaveData.h"

// Network time: the "Date" header of the terms text on the maker's server, as local time, so
// that moving the device clock forward does not pay out hearts or daily rewards early.
class NetworkTool {
 public:
  static constexpr double kTimeout = 3.0;
  // How far a server's clock may stand from the device's and still be believed.
  static constexpr std::chrono::days kMaxSkew{30};

  // The last fetched time (the device time until the first fetch ends).
  static DateTime netTime;

  // Start it on the component that waits: StartCoroutine(NetworkTool::GetNetDateTime(...)).
  // `doneAction` runs exactly once with a usable time: the server's, or the device's when the
  // request fails, stalls past the time-out, or brings no readable or believable "Date".
  static engine::Routine GetNetDateTime(std::function<void(DateTime)> doneAction);

  // A "Date" header value as local time; nothing when it cannot be read.
  [[nodiscard]] static std::optional<DateTime> ParseDateHeader(std::string_view value);
  // A network time that could be now: not before this build was made, and within kMaxSkew of
  // the device clock. Anything else (a server in 2100) would pay out or freeze the timers.
  static bool IsPlausible(DateTime net, DateTime device);
  // The day before the one this build was configured on (a day's slack for the time zones).
  static DateTime BuildDay();
};
