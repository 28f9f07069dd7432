/*
 * Flips the sound, music and vibration switches and opens the store page. The switches live in the
 * save data, not in the panel, so RefreshMarks redraws the marks after each flip and on every
 * show.
 */
#include "game/screens/home/SettingPanel.h"

#include "game/ads/StoreLink.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/play/GameManager.h"
#include "game/screens/common/SoundSwitches.h"

void SettingPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
  if (GameManager* gm = GameManager::Instance()) {
    // Cleared on each show; closing this panel does not set them again.
    gm->CanClickGameEmoji = false;
    gm->CanUseSkill = false;
  }
  RefreshMarks();
}

void SettingPanel::RefreshMarks() { sound_switches::ShowOffMarks(SoundObj.get(), MusicObj.get(), VibrateObj.get()); }

void SettingPanel::SoundBtn() {
  const bool on = sound_switches::Toggle(SaveData::Instance().soundSwitch);
  RefreshMarks();
  // The audio manager keeps its own flag, which must follow the saved switch for the change to
  // reach it.
  AudioManager::Instance().turnSound = on;
}

void SettingPanel::MusicBtn() {
  sound_switches::ToggleMusic();
  RefreshMarks();
}

void SettingPanel::VibrateBtn() {
  sound_switches::Toggle(SaveData::Instance().vibrateValue);
  RefreshMarks();
}

void SettingPanel::RateUSBtn() { StoreLink::Application_link(AppConfig::Get().packageName); }

void SettingPanel::ClossBtn() {
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  UIManager::Instance().HidePanel(UIType::SETTING, true);
}
