#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Stand-in for a video player: a timed clip of a given length that runs on real time and
// tells its listeners about each frame (to draw it), about reaching its end and about errors.
// A clip must be prepared before it plays; one without a length never prepares.
class VideoPlayer final : public Component {
 public:
  double length = 0;  // seconds
  bool isLooping = false;
  std::function<void(double time)> onFrame;
  std::function<void()> loopPointReached;
  std::function<void(const std::string& message)> errorReceived;

  // Play prepares a clip that is not prepared yet; false when it cannot be.
  bool Prepare();
  bool isPrepared() const { return prepared_; }
  void Play();  // from the current position; a finished clip starts over
  void Pause();
  void Resume() { Play(); }
  void Stop();  // back to the start
  // Playback breaks off (a damaged clip): it stops, stays unprepared and reports the message.
  void Fail(const std::string& message);
  const std::string& error() const { return error_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void SetTime(double seconds);

 protected:
  void Update() override;

 private:
  bool prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  std::string error_;
};

}  // namespace engine
