#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <deque>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

constexpr std::size_t kPlayedHistory = 256;

struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool muted = false;
  std::vector<AudioSource*> sources;  // those holding an OpenAL voice
  std::vector<AudioClip*> clips;      // those holding an OpenAL buffer
  std::deque<std::string> played;
};

Device& State() {
  static Device device;
  return device;
}

#ifdef __EMSCRIPTEN__
ALCdevice* OpenDevice(const std::string& name) { return alcOpenDevice(name.empty() ? nullptr : name.c_str()); }

// Browsers hold a page's sound until the player's first press (a release, a click or a key, the
// moments they count as a gesture): the output resumes then.
void ResumeAtFirstGesture() {
  // clang-format off
  EM_ASM({
    const resume = () => {
      for (const id in AL.contexts) {
        const audio = AL.contexts[id].audioCtx;
        if (audio.state == "suspended") audio.resume();
      }
    };
    for (const type of ["pointerup", "touchend", "click", "keydown"])
      document.addEventListener(type, resume, {capture: true});
  });
  // clang-format on
}
#else
// Without sound hardware the system's ALSA library prints a screenful while the device is
// probed. Its handler is swapped for a quiet one during the open only; our line says it once.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

class AlsaQuiet {
 public:
  AlsaQuiet() {
    lib_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib_) lib_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (lib_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&QuietAlsa);
  }
  ~AlsaQuiet() {
    if (setHandler_) setHandler_(nullptr);
    if (lib_) dlclose(lib_);
  }
  AlsaQuiet(const AlsaQuiet&) = delete;
  AlsaQuiet& operator=(const AlsaQuiet&) = delete;

 private:
  using SetHandler = int (*)(AlsaErrorHandler);
  void* lib_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

ALCdevice* OpenDevice(const std::string& name) {
  AlsaQuiet quiet;
  return alcOpenDevice(name.empty() ? nullptr : name.c_str());
}
#endif

}  // namespace

bool Audio::Init(bool headless, const std::string& deviceName) {
  Shutdown();
  if (headless) return false;
  // The library's own error lines would repeat ours; a user who sets the level keeps it.
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
  Device& d = State();
  d.device = OpenDevice(deviceName);
  if (d.device) {
    d.context = alcCreateContext(d.device, nullptr);
    if (!d.context || !alcMakeContextCurrent(d.context)) {
      if (d.context) alcDestroyContext(d.context);
      d.context = nullptr;
      alcCloseDevice(d.device);
      d.device = nullptr;
    }
  }
  if (!d.context) {
    spdlog::warn("audio: no output device could be opened{}; playing silently",
                 deviceName.empty() ? "" : " ('" + deviceName + "')");
    return false;
  }
  alListenerf(AL_GAIN, d.muted ? 0.0f : 1.0f);
#ifdef __EMSCRIPTEN__
  ResumeAtFirstGesture();
#endif
  spdlog::info("audio: output on '{}'", alcGetString(d.device, ALC_DEVICE_SPECIFIER));
  return true;
}

void Audio::Shutdown() {
  Device& d = State();
  if (!d.context) return;
  // Voices before buffers: a buffer still attached to a source cannot be deleted.
  for (AudioSource* s : std::vector<AudioSource*>(d.sources)) s->ReleaseVoice();
  for (AudioClip* c : std::vector<AudioClip*>(d.clips)) c->ReleaseBuffer();
  d.sources.clear();
  d.clips.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(d.context);
  alcCloseDevice(d.device);
  d.context = nullptr;
  d.device = nullptr;
}

bool Audio::isAudible() { return State().context != nullptr; }

void Audio::SetMuted(bool muted) {
  Device& d = State();
  d.muted = muted;
  if (d.context) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

bool Audio::isMuted() { return State().muted; }

std::vector<std::string> Audio::PlayedClips() {
  const auto& played = State().played;
  return {played.begin(), played.end()};
}

void Audio::ClearPlayedClips() { State().played.clear(); }

void Audio::RecordPlay(std::string_view clipPath) {
  auto& played = State().played;
  played.emplace_back(clipPath);
  if (played.size() > kPlayedHistory) played.pop_front();
}

void Audio::Track(AudioSource* source) { State().sources.push_back(source); }
void Audio::Untrack(AudioSource* source) { std::erase(State().sources, source); }
void Audio::Track(AudioClip* clip) { State().clips.push_back(clip); }
void Audio::Untrack(AudioClip* clip) { std::erase(State().clips, clip); }

}  // namespace engine
