#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Wav.h"

namespace engine {

// Decoded sound, shared by every source that plays it. Loaded by resource path:
// "Sounds/tap" reads "<assets dir>/Sounds/tap.wav".
class AudioClip {
 public:
  // The shared clip for `resourcePath`, loaded on first use; nullptr (and a log line) when the
  // file is missing, unreadable or not a supported WAV.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A clip made from PCM in memory (generated sounds, tests).
  static std::shared_ptr<AudioClip> FromWav(std::string name, WavData pcm);

  explicit AudioClip(std::string name, WavData pcm);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  double length() const { return pcm_.seconds(); }
  int channels() const { return pcm_.channels; }
  int frequency() const { return pcm_.sampleRate; }
  std::size_t samples() const { return pcm_.frameCount(); }

 private:
  friend class Audio;
  friend class AudioSource;
  // The OpenAL buffer, uploaded on first use; 0 on the silent device or when upload fails.
  unsigned Buffer();
  void ReleaseBuffer();

  std::string name_;
  WavData pcm_;
  unsigned buffer_ = 0;
  bool uploadFailed_ = false;
};

}  // namespace engine
