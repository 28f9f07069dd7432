#pragma once

namespace content {

// The scene a launch begins with: the service root and a camera whose fitter loads the player
// state and opens the loading bar, which loads the game scene behind it.
class StartScene {
 public:
  static constexpr const char* kName = "StartScene";
  static constexpr float kAdaDistance = 0.6f;
  static constexpr float kOrthographicSize = 3.6f;

  // Registers the scene builder.
  static void Register();
};

}  // namespace content
