#pragma once
#include <functional>

#include "engine/core/Routine.h"

// The reachability probe: a HEAD request to one of three reference addresses (configuration),
// moving on to the next address after each failure.
class NetworkChecker {
 public:
  static constexpr double kTimeout = 10.0;
  static inline int urlindex = 0;

  // Start it on the component that waits; `onComplete(isConnected)` runs once.
  static engine::Routine CheckGoogleConnectivity(std::function<void(bool)> onComplete);
};
