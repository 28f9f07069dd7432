#pragma once

namespace engine {

// The clocks of the current frame. Scaled time stops when timeScale is 0; unscaled and real
// time do not. Values are set by the frame loop only.
struct TimeState {
  double time = 0;                  // scaled seconds since start
  double unscaledTime = 0;          // unscaled seconds since start
  double realtimeSinceStartup = 0;  // same as unscaled in the stepped loop
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 1.0f / 60.0f;
  long frameCount = 0;
};

// Read access for game code, like the clock a player's device would show.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static long frameCount();
};

}  // namespace engine
