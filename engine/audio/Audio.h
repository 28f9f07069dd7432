#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// The process's sound output. Headless runs, and machines where no output device opens, get a
// silent device: sources still keep their play state and clock, so the game behaves the same
// and tests can see what would have been heard.
class Audio {
 public:
  // Opens the output (the system default, or `deviceName`). Returns true when sound is audible;
  // false means the silent device (headless, or no device could be opened: one log line).
  static bool Init(bool headless, const std::string& deviceName = {});
  // Releases every voice and buffer, then the device. Sources and clips stay usable, silently.
  static void Shutdown();
  static bool isAudible();

  // Focus loss mutes everything without stopping it; sources keep playing (and timing) unheard.
  static void SetMuted(bool muted);
  static bool isMuted();

  // The resource paths of the clips started by Play, oldest first (the last few hundred).
  static std::vector<std::string> PlayedClips();
  static void ClearPlayedClips();

 private:
  friend class AudioClip;
  friend class AudioSource;
  static void RecordPlay(std::string_view clipPath);
  static void Track(AudioSource* source);
  static void Untrack(AudioSource* source);
  static void Track(AudioClip* clip);
  static void Untrack(AudioClip* clip);
};

}  // namespace engine
