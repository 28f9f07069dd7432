/*
 * Shows the hearts and sells a rewarded video in one of two ways, chosen by IsBtnClickHeartShop.
 * Opened from the home's button, the video adds a heart and the shop stays until the hearts are
 * full. Otherwise the video starts the current level and the shop closes. The texts are rebuilt on
 * every Update, so they follow the hearts while the panel is open.
 */
#include "game/screens/home/HeartShopPanel.h"

#include "game/ads/AdController.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GamePlayController.h"
#include "game/screens/level/LevelFlow.h"

void HeartShopPanel::OnShow(bool animation) {
  // Cleared on each show, so an opener that wants the free-heart form must set the flag after this
  // has run.
  IsBtnClickHeartShop = false;
  UIBase::OnShow(animation);
  Update();
}

void HeartShopPanel::Update() {
  const SaveData& save = SaveData::Instance();
  if (engine::ui::Text* num = HeartNum.get()) num->SetText(std::to_string(save.CurrentEnergy));
  const GamePlayController* controller = GamePlayController::instance.get();
  if (engine::ui::Text* time = HeartTime.get()) {
    // When neither case applies, such as before the controller has a countdown text, the label
    // keeps what it had.
    if (save.CurrentEnergy >= save.MaxEnergy)
      time->SetText("Full");
    else if (save.NextEnergySeconds != 0 && controller && !controller->CDTimetTxt.empty())
      time->SetText("Next heart in " + controller->CDTimetTxt);
  }
  // Opened by a level start without hearts, the video pays for that start.
  const bool forStart = !IsBtnClickHeartShop && save.CurrentEnergy <= 0;
  if (engine::ui::Text* hint = HintTxt.get())
    hint->SetText(forStart ? "Out of hearts!\nWatch a video to play now." : "Watch a video for a free heart.");
  if (engine::ui::Text* label = VideoLabel.get()) label->SetText(forStart ? "      Play now" : "      Free heart");
}

void HeartShopPanel::ADsFreeGetHeart() {
  const SaveData& save = SaveData::Instance();
  // With the hearts already full there is nothing to pay, so the shop closes without playing a
  // video.
  if (save.CurrentEnergy >= save.MaxEnergy) {
    EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
    UIManager::Instance().HidePanel(UIType::HEARTSHOP, true);
    return;
  }
  AdController* ads = AdController::Instance();
  if (!ads) return;
  ads->ShowRewardAd(
      [self = engine::WeakRef<HeartShopPanel>(this)](bool success, AdType) {
        // The callback may come after the panel is destroyed; the weak reference then reads as
        // null and nothing is paid.
        if (success && self) self->OnVideoWatched();
      },
      analytics::kHeartShop_Get, "");
}

void HeartShopPanel::OnVideoWatched() {
  // A video that ends after the shop was closed pays nothing.
  if (!gameObject().activeSelf()) return;
  UIManager& ui = UIManager::Instance();
  if (IsBtnClickHeartShop) {
    if (GamePlayController* controller = GamePlayController::instance.get()) controller->GrantEnergy();
    const SaveData& save = SaveData::Instance();
    // Read after the grant: the shop closes only once this heart filled the last place, otherwise
    // another video can be watched.
    if (save.CurrentEnergy >= save.MaxEnergy) {
      EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
      ui.HidePanel(UIType::HEARTSHOP, true);
    }
    return;
  }
  // Opened by a level start without hearts: the video pays that start.
  ui.HidePanel(UIType::HEARTSHOP, true);
  // The home may or may not be open behind the shop; it has to be gone before the level starts.
  if (ui.IsActive(UIType::MAIN)) ui.HidePanel(UIType::MAIN, true);
  level_flow::PlayCurrentLevel(false);
}

void HeartShopPanel::ClossBtn() {
  if (SaveData::Instance().musicSwitch) AudioManager::Instance().PlayBGM();
  AudioManager::Instance().PlaySound(MusicName::swipeOut);
  UIManager::Instance().HidePanel(UIType::HEARTSHOP, true);
  level_flow::GoHome();
}
