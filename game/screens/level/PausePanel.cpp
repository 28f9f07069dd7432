/*
 * Stops board taps and skill use when the panel opens, flips the stored switches, and either hands
 * the level back to play or ends it. A switch handler changes the stored value first and redraws
 * the marks afterwards, so the marks show the new state. The resume and close buttons and the back
 * key all reach Resume, which restarts the clock. QuitBtn takes another path: it posts the level
 * end, saves, reports the quit and goes home.
 */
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
#include "game/screens/common/SoundSwitches.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/LevelFlow.h"

void PausePanel::Awake() {
  // It belongs to the level it was opened over: a new level, however started, closes it.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    // StartGame is also posted while the panel is closed, so only an open one is hidden.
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

void PausePanel::RefreshMarks() { sound_switches::ShowOffMarks(SoundObj.get(), MusicObj.get(), VibrateObj.get()); }

void PausePanel::SoundBtn() {
  // The returned state picks the volume: on gives kSoundVolume, off gives 0.
  const bool on = sound_switches::Toggle(SaveData::Instance().soundSwitch);
  RefreshMarks();
  AudioManager::Instance().SetSoundVolume(on ? AudioManager::kSoundVolume : 0.0f);
}

void PausePanel::MusicBtn() {
  sound_switches::ToggleMusic();
  RefreshMarks();
}

void PausePanel::VibrateBtn() {
  sound_switches::Toggle(SaveData::Instance().vibrateValue);
  RefreshMarks();
}

void PausePanel::Resume() { level_flow::ResumeClock(); }

void PausePanel::AndroidKeyBack() { Resume(); }

void PausePanel::ResumeBtn() {
  Resume();
  UIManager::Instance().HidePanel(UIType::PAUSE, true);
}

void PausePanel::ClossBtn() { ResumeBtn(); }

void PausePanel::QuitBtn() {
  // Result 2 is a quit; the declined revive posts 0. It goes out before the save, so what the
  // listeners change is in the saved data.
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 2);
  // The streak the quit ended stays ended after a relaunch.
  DataManager::SaveGameDataToJson();
  UIManager::Instance().HidePanel(UIType::PAUSE, true);
  const GameManager* gm = GameManager::Instance();
  const int level = SaveData::Instance().CurLevelID;
  // Only PlayMode 1 is reported as a Model1Level; another mode, or no manager, counts as a
  // Model2Level.
  OurGameAnalysis::Event(gm && gm->PlayMode == 1 ? analytics::Model1Level(level) : analytics::Model2Level(level),
                         analytics::kQuit);
  level_flow::GoHome();
  // The callback is empty because nothing waits for the ad: the level has been left by now.
  if (AdController* ads = AdController::Instance()) ads->ShowInterstitialAd([](bool, AdType) {});
}
