#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time. Its state and play position run on the real-time clock of the
// frame loop, so a silent device reports the same isPlaying as an audible one would.
// Disabling the component stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops the source
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  // Starts the clip from the beginning (also when playing or paused). Without a clip: nothing.
  void Play();
  void Stop();
  // Holds the position; UnPause carries on from it.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Position in the clip, seconds.
  double time() const;
  // How many times Play started the clip.
  int playCount() const { return playCount_; }

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

 private:
  friend class Audio;
  enum class State { Stopped, Playing, Paused };
  static double Now();
  void Settle() const;  // ends a finished one-shot on the clock
  bool EnsureVoice();   // an OpenAL source when the device is audible
  void ReleaseVoice();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  int playCount_ = 0;
  mutable State state_ = State::Stopped;
  mutable double startedAt_ = 0;  // clock time at position 0 while playing
  double pausedAt_ = 0;           // position held while paused
  unsigned voice_ = 0;
  bool tracked_ = false;
};

}  // namespace engine
