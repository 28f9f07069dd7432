/*
 * Plays a clip by keeping state and position on the engine's clock, with an OpenAL voice that
 * merely follows. While playing, the position is Now() minus startedAt_; while paused it is
 * pausedAt_. Settle ends a finished one-shot when someone asks, so no per-frame update is needed.
 * Play claims the voice, and destruction or Audio::Shutdown gives it back.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

double AudioSource::Now() { return Engine::Exists() ? Engine::Get().time().realtimeSinceStartup : 0.0; }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  // Detaches the buffer before the old clip is let go, since OpenAL cannot delete a buffer that a
  // source still holds.
  if (voice_) alSourcei(voice_, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) alSourcef(voice_, AL_GAIN, volume_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  // Keep the position within one pass, so turning looping off ends at this pass's end.
  if (state_ == State::Playing && clip_ && clip_->length() > 0) startedAt_ = Now() - time();
  // Changed only after time() has wrapped the position by the old value. 5 seconds into a looping
  // 2 second clip, time() is 1, so the sound ends 1 second after looping is turned off.
  loop_ = loop;
  if (voice_) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
  if (!clip_) {
    spdlog::debug("audio: '{}' has no clip to play", gameObject().name());
    return;
  }
  state_ = State::Playing;
  startedAt_ = Now();
  pausedAt_ = 0;
  ++playCount_;
  Audio::RecordPlay(clip_->name());
  if (EnsureVoice()) {
    alSourceStop(voice_);
    // OpenAL rejects a new buffer on a playing source, hence the stop first. Buffer may return 0,
    // and then only the clock runs.
    alSourcei(voice_, AL_BUFFER, ALint(clip_->Buffer()));
    alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(voice_, AL_GAIN, volume_);
    alSourcePlay(voice_);
  }
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  pausedAt_ = 0;
  if (voice_) alSourceStop(voice_);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Read before the state changes, because time() returns the old pausedAt_ once paused.
  pausedAt_ = time();
  state_ = State::Paused;
  if (voice_) alSourcePause(voice_);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Shifts the start so the position carries on: paused at 1.5, the clip counts as started 1.5
  // seconds ago.
  startedAt_ = Now() - pausedAt_;
  if (voice_) alSourcePlay(voice_);
}

void AudioSource::Settle() const {
  if (state_ != State::Playing || loop_) return;
  if (!clip_ || Now() - startedAt_ >= clip_->length()) state_ = State::Stopped;
}

bool AudioSource::isPlaying() const {
  Settle();
  return state_ == State::Playing;
}

double AudioSource::time() const {
  Settle();
  if (state_ == State::Paused) return pausedAt_;
  if (state_ != State::Playing || !clip_) return 0.0;
  const double elapsed = Now() - startedAt_;
  const double length = clip_->length();
  return loop_ && length > 0 ? std::fmod(elapsed, length) : elapsed;
}

bool AudioSource::EnsureVoice() {
  if (voice_) return true;
  if (!Audio::isAudible()) return false;
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    // Out of voices: this source keeps its state and stays silent.
    spdlog::warn("audio: no voice free for '{}'; it plays silently", gameObject().name());
    return false;
  }
  voice_ = id;
  tracked_ = true;
  Audio::Track(this);
  return true;
}

void AudioSource::ReleaseVoice() {
  // OnDestroy and the destructor both come here, so a second call has to do nothing.
  if (!tracked_) return;
  if (voice_ && Audio::isAudible()) {
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);
    alDeleteSources(1, &voice_);
  }
  Audio::Untrack(this);
  tracked_ = false;
  voice_ = 0;
}

}  // namespace engine
