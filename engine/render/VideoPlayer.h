#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {

// Stand-in for a video player: a timed clip of a given length that runs on real time and
// tells its listeners about each frame (to draw it) and about reaching its end.
class VideoPlayer final : public Component {
 public:
  double length = 0;  // seconds
  bool isLooping = false;
  std::function<void(double time)> onFrame;
  std::function<void()> loopPointReached;

  void Play();    // from the current position; a finished clip starts over
  void Pause();
  void Resume() { Play(); }
  void Stop();    // back to the start
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void SetTime(double seconds);

 protected:
  void Update() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
};

}  // namespace engine
