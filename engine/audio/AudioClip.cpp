/*
 * Loads WAV clips by resource path, shares the live ones through a cache of weak pointers, and
 * hands their samples to OpenAL when first needed. Load checks the path, tries the cache, then
 * decodes the file. Buffer uploads and registers the clip with Audio, so that Shutdown can release
 * it; the samples stay in memory, so a later Buffer call can upload again.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <map>

#include <spdlog/spdlog.h>

#include "engine/audio/Audio.h"
#include "engine/core/TextAsset.h"

namespace engine {
namespace {

// Clips stay shared while some source holds them; the cache never keeps one alive.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

// Keeps the joined path under the assets directory by its spelling: "Sounds/tap" passes, "../tap"
// and "/tap" do not. Joining an absolute path would replace the directory altogether.
bool IsPlainRelative(const std::filesystem::path& path) {
  if (path.empty() || path.has_root_name() || path.has_root_directory()) return false;
  for (const auto& part : path)
    if (part == ".." || part == ".") return false;
  return true;
}

// Relies on ParseWav's limits of one or two channels and 8 or 16 bits: whatever is not mono counts
// as stereo, and whatever is not 8 bits as 16.
ALenum FormatOf(const WavData& pcm) {
  if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  const std::filesystem::path relative{std::string(resourcePath)};
  if (resourcePath.find('\0') != std::string_view::npos || !IsPlainRelative(relative)) {
    spdlog::warn("audio: clip '{}' refused: not a plain relative resource path", resourcePath);
    return nullptr;
  }
  std::filesystem::path file = AssetsDir() / relative;
  // Appends instead of replacing an extension, so "tap.v2" reads "tap.v2.wav".
  file += ".wav";
  const std::string key = file.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  std::string error;
  std::optional<WavData> pcm = LoadWavFile(file, error);
  if (!pcm) {
    spdlog::warn("audio: clip '{}' not loaded from {}: {}", resourcePath, file.string(), error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::string(resourcePath), std::move(*pcm));
  // Each successful load also sweeps out entries whose clips are gone, which keeps the map from
  // growing with dead keys.
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  cache[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, WavData pcm) {
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

AudioClip::AudioClip(std::string name, WavData pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

AudioClip::~AudioClip() { ReleaseBuffer(); }

unsigned AudioClip::Buffer() {
  // A failed upload is remembered, so it is neither retried nor logged at each play.
  if (buffer_ || uploadFailed_ || !Audio::isAudible() || pcm_.samples.empty()) return buffer_;
  // Clears any older error, so the checks below see only errors from these calls.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() == AL_NO_ERROR) {
    alBufferData(id, FormatOf(pcm_), pcm_.samples.data(), ALsizei(pcm_.samples.size()), pcm_.sampleRate);
    if (alGetError() == AL_NO_ERROR) {
      buffer_ = id;
      Audio::Track(this);
      return buffer_;
    }
    alDeleteBuffers(1, &id);
  }
  uploadFailed_ = true;
  spdlog::warn("audio: clip '{}' could not be uploaded; it plays silently", name_);
  return 0;
}

void AudioClip::ReleaseBuffer() {
  if (!buffer_) return;
  if (Audio::isAudible()) alDeleteBuffers(1, &buffer_);
  Audio::Untrack(this);
  buffer_ = 0;
}

}  // namespace engine
