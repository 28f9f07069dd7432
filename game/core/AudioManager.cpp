/*
 * Creates an AudioSource the first time a clip is asked for and reuses it afterwards. PlaySound
 * looks clips up in audioDict, PlayBGM keeps its own source in BGM, and both get theirs from
 * MakeSource. The manager's own flag is tested before anything is created, the player's saved
 * switch only before playback starts.
 */
#include "game/core/AudioManager.h"

#include "engine/core/GameObject.h"
#include "game/core/MusicName.h"
#include "game/data/SaveData.h"

AudioManager& AudioManager::Instance() {
  if (AudioManager* live = instance_.get()) return *live;
  engine::GameObject* go = engine::GameObject::Create("AudioManager");
  engine::DontDestroyOnLoad(go);
  return *go->AddComponent<AudioManager>();
}

void AudioManager::Awake() {
  // The first manager wins; a later one removes itself.
  if (AudioManager* live = instance_.get(); live && live != this) {
    engine::Destroy(this);
    return;
  }
  instance_ = this;
}

void AudioManager::OnDestroy() {
  // A duplicate that Awake turned away also ends here and must not clear the winner's reference.
  if (instance_.Is(this)) instance_ = {};
}

engine::AudioSource* AudioManager::MakeSource(std::string_view name) {
  // A missing clip leaves the source without one: it plays silently.
  auto* source = gameObject().AddComponent<engine::AudioSource>();
  source->SetClip(engine::AudioClip::Load(std::string(kSoundFolder) + std::string(name)));
  return source;
}

void AudioManager::PlaySound(std::string_view name, bool isRePlay, bool isLoop) {
  if (!turnSound) return;
  auto it = audioDict.find(name);
  if (it == audioDict.end()) {
    engine::AudioSource* source = MakeSource(name);
    source->SetVolume(kSoundVolume);
    it = audioDict.emplace(std::string(name), source).first;
  }
  engine::AudioSource* source = it->second;
  source->SetLoop(isLoop);
  // A clip that is still sounding is left alone unless isRePlay is set; with the saved switch off
  // the source exists but is not started.
  if (SaveData::Instance().soundSwitch && (!source->isPlaying() || isRePlay)) source->Play();
}

void AudioManager::StopSound(std::string_view name) {
  if (auto it = audioDict.find(name); it != audioDict.end()) it->second->Stop();
}

void AudioManager::PlayBGM() {
  if (!turnBGM) return;
  if (!BGM) BGM = MakeSource(MusicName::BGM);
  if (!BGM->isPlaying() && SaveData::Instance().musicSwitch) {
    BGM->SetLoop(true);
    BGM->Play();
  }
}

void AudioManager::StopBGM() {
  if (BGM) BGM->Stop();
}

void AudioManager::PauseBGM() {
  if (BGM) BGM->Pause();
}

void AudioManager::SetSoundVolume(float value) {
  // Reaches only the sources made so far; a clip first played later starts at kSoundVolume.
  for (auto& [name, source] : audioDict) source->SetVolume(value);
}

void AudioManager::SetBgmVolume(float value) {
  if (BGM) BGM->SetVolume(value);
}
