/*
 * Moves a clip's position along with real time and calls the listeners from inside Play, Update
 * and Fail, with the state already updated when they run.
 */
#include "engine/render/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

bool VideoPlayer::Prepare() {
  // Nothing here clears error_, so a clip that has failed cannot be prepared again.
  prepared_ = length > 0 && error_.empty();
  return prepared_;
}

void VideoPlayer::Play() {
  if (!prepared_ && !Prepare()) return;
  if (time_ >= length) time_ = 0;
  playing_ = true;
  paused_ = false;
  if (onFrame) onFrame(time_);
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = paused_ = false;
  time_ = 0;
}

void VideoPlayer::Fail(const std::string& message) {
  // Must not be empty, because Prepare takes an empty error_ for no failure.
  error_ = message.empty() ? "playback failed" : message;
  playing_ = paused_ = prepared_ = false;
  if (errorReceived) errorReceived(error_);
}

void VideoPlayer::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, std::max(0.0, length)); }

void VideoPlayer::Update() {
  if (!playing_) return;
  // Ads keep playing while the game's clock is paused.
  time_ += Time::unscaledDeltaTime();
  if (time_ >= length) {
    if (isLooping && length > 0) {
      // Keeps the overshoot: at length 10, a time of 10.3 goes on at 0.3.
      time_ = std::fmod(time_, length);
      if (onFrame) onFrame(time_);
      if (loopPointReached) loopPointReached();
      return;
    }
    // Rests exactly at the end, which is how Play knows to start over.
    time_ = length;
    playing_ = false;
    if (onFrame) onFrame(time_);
    if (loopPointReached) loopPointReached();
    return;
  }
  if (onFrame) onFrame(time_);
}

}  // namespace engine
