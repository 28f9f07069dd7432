#pragma once

namespace content {

// The scene a launch begins with: a camera whose fitter loads the player state and opens the
// loading bar, which loads the game scene behind it. The service root starts once the bar is
// on screen, so the first frame waits for nothing heavy.
class StartScene {
 public:
  static constexpr const char* kName = "StartScene";
  static constexpr float kAdaDistance = 0.6f;
  static constexpr float kOrthographicSize = 3.6f;

  // Registers the scene builder; `developerKeys` adds the rewarded-video key to the services.
  static void Register(bool developerKeys = false);
};

}  // namespace content
