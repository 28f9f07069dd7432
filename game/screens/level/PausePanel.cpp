#include "game/screens/level/PausePanel.h"

#include "game/ads/AdController.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/OurGameAnalysis.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/LevelFlow.h"

void PausePanel::Awake() {
  // It belongs to the level it was opened over: a new level, however started, closes it.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    if (gameObject().activeSelf()) UIManager::Instance().HidePanel(UIType::PAUSE, false);
  });
}

void PausePanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  if (GameManager* gm = GameManager::Instance()) {
    gm->CanClickGameEmoji = false;
    gm->CanUseSkill = false;
  }
  RefreshMarks();
}

void PausePanel::RefreshMarks() {
  const SaveData& save = SaveData::Instance();
  if (engine::GameObject* o = SoundObj.get()) o->SetActive(!save.soundSwitch);
  if (engine::GameObject* o = MusicObj.get()) o->SetActive(!save.musicSwitch);
  if (engine::GameObject* o = VibrateObj.get()) o->SetActive(!save.vibrateValue);
}

void PausePanel::SoundBtn() {
  SaveData& save = SaveData::Instance();
  save.soundSwitch = !save.soundSwitch;
  RefreshMarks();
  AudioManager::Instance().SetSoundVolume(save.soundSwitch ? AudioManager::kSoundVolume : 0.0f);
  DataManager::SaveGameDataToJson();
}

void PausePanel::MusicBtn() {
  SaveData& save = SaveData::Instance();
  save.musicSwitch = !save.musicSwitch;
  RefreshMarks();
  if (save.musicSwitch)
    AudioManager::Instance().PlayBGM();
  else
    AudioManager::Instance().StopBGM();
  DataManager::SaveGameDataToJson();
}

void PausePanel::VibrateBtn() {
  SaveData& save = SaveData::Instance();
  save.vibrateValue = !save.vibrateValue;
  RefreshMarks();
  DataManager::SaveGameDataToJson();
}

void PausePanel::Resume() { level_flow::ResumeClock(); }

void PausePanel::AndroidKeyBack() { Resume(); }

void PausePanel::ResumeBtn() {
  Resume();
  UIManager::Instance().HidePanel(UIType::PAUSE, true);
}

void PausePanel::ClossBtn() { ResumeBtn(); }

void PausePanel::QuitBtn() {
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 2);
  // The streak the quit ended stays ended after a relaunch.
  DataManager::SaveGameDataToJson();
  UIManager::Instance().HidePanel(UIType::PAUSE, true);
  const GameManager* gm = GameManager::Instance();
  const int level = SaveData::Instance().CurLevelID;
  OurGameAnalysis::Event(gm && gm->PlayMode == 1 ? analytics::Model1Level(level) : analytics::Model2Level(level),
                         analytics::kQuit);
  level_flow::GoHome();
  if (AdController* ads = AdController::Instance()) ads->ShowInterstitialAd([](bool, AdType) {});
}
