#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Plays the short effects by clip name and the one music track, obeying the player's sound
// and music switches. One source per clip, kept for the run, so a clip plays once at a time.
class AudioManager : public engine::Component {
 public:
  static constexpr float kSoundVolume = 0.7f;
  static constexpr const char* kSoundFolder = "Sounds/";

  // The live manager; made on first use on an object that survives scene loads.
  static AudioManager& Instance();

  // Master switches of the manager (the settings take the sound switch into turnSound).
  bool turnSound = true;
  bool turnBGM = true;
  // Clip name -> its source; the sources live on this manager's object.
  std::map<std::string, engine::AudioSource*, std::less<>> audioDict;
  engine::AudioSource* BGM = nullptr;

  void PlaySound(std::string_view name, bool isRePlay = false, bool isLoop = false);
  void StopSound(std::string_view name);
  void PlayBGM();
  void StopBGM();
  void PauseBGM();
  void SetSoundVolume(float value);
  void SetBgmVolume(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::AudioSource* MakeSource(std::string_view name);
  static inline engine::WeakRef<AudioManager> instance_;
};
