#include "game/screens/home/SettingPanel.h"

#include "game/ads/StoreLink.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/play/GameManager.h"

void SettingPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  AudioManager::Instance().PlaySound(MusicName::swipeIn);
  if (GameManager* gm = GameManager::Instance()) {
    gm->CanClickGameEmoji = false;
    gm->CanUseSkill = false;
  }
  RefreshMarks();
}

void SettingPanel::RefreshMarks() {
  const SaveData& save = SaveData::Instance();
  if (engine::GameObject* o = SoundObj.get()) o->SetActive(!save.soundSwitch);
  if (engine::GameObject* o = MusicObj.get()) o->SetActive(!save.musicSwitch);
  if (engine::GameObject* o = VibrateObj.get()) o->SetActive(!save.vibrateValue);
}

void SettingPanel::SoundBtn() {
  SaveData& save = SaveData::Instance();
  save.soundSwitch = !save.soundSwitch;
  RefreshMarks();
  AudioManager::Instance().turnSound = save.soundSwitch;
  DataManager::SaveGameDataToJson();
}

void SettingPanel::MusicBtn() {
  SaveData& save = SaveData::Instance();
  save.musicSwitch = !save.musicSwitch;
  RefreshMarks();
  if (save.musicSwitch)
    AudioManager::Instance().PlayBGM();
  else
    AudioManager::Instance().StopBGM();
  DataManager::SaveGameDataToJson();
}

void SettingPanel::VibrateBtn() {
  SaveData& save = SaveData::Instance();
  save.vibrateValue = !save.vibrateValue;
  RefreshMarks();
  DataManager::SaveGameDataToJson();
}

void SettingPanel::RateUSBtn() { StoreLink::Application_link(AppConfig::Get().packageName); }

void SettingPanel::ClossBtn() {
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  UIManager::Instance().HidePanel(UIType::SETTING, true);
}
