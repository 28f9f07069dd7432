#pragma once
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

  // The last fetched time (the device time until the first fetch ends).
  static DateTime netTime;

  // Start it on the component that waits: StartCoroutine(NetworkTool::GetNetDateTime(...)).
  // `doneAction` runs exactly once with a usable time: the server's, or the device's when the
  // request fails, stalls past the time-out, or brings no readable "Date".
  static engine::Routine GetNetDateTime(std::function<void(DateTime)> doneAction);

  // A "Date" header value as local time; nothing when it cannot be read.
  [[nodiscard]] static std::optional<DateTime> ParseDateHeader(std::string_view value);
};
