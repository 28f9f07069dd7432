/*
 * Holds the player at the terms until they are accepted or the game is quit. Each show hides the
 * close button and a timer brings it back. Accepting first tries to start the current level; only
 * if that works are the welcome reward, the accepted flag and the save carried out, and the ads
 * preloaded.
 */
#include "game/screens/home/ProtocolPanel.h"

#include <spdlog/spdlog.h>

#include "engine/host/Host.h"
#include "game/ads/AdmobManager.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"
#include "game/play/GamePlayController.h"
#include "game/screens/level/LevelFlow.h"

void ProtocolPanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  if (engine::GameObject* closs = Closs.get()) closs->SetActive(false);
  // A timer left from an earlier show would reveal the button before the new wait of three seconds
  // is over.
  StopCoroutine(clossDelay_);
  clossDelay_ = StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [self = engine::WeakRef<ProtocolPanel>(this)] {
        // The panel may be destroyed before the delay ends, as AcceptTouch does, so the timer
        // holds only a weak reference.
        if (self)
          if (engine::GameObject* closs = self->Closs.get()) closs->SetActive(true);
      },
      kClossDelay));
}

void ProtocolPanel::AcceptTouch() {
  // The first level is the welcome: no heart is spent for it.
  if (!level_flow::PlayCurrentLevel(false)) return;
  if (GamePlayController* controller = GamePlayController::instance.get())
    controller->SaveRewardData(2, kWelcomeInfiniteMinutes);
  UIManager& ui = UIManager::Instance();
  ui.HidePanel(UIType::MAIN, true);
  AudioManager::Instance().PlaySound(MusicName::tap);
  SaveData::Instance().isAcceptProctol = true;
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  ui.DestroyPanel(UIType::PROTOCOL);  // never needed again
  // Runs after the flag and the reward are set, so both are in the save. From DestroyPanel on, no
  // member of this panel is used.
  DataManager::SaveGameDataToJson();
  if (AdmobManager* admob = AdmobManager::Instance()) admob->ToAdmobPreloadAds();
}

void ProtocolPanel::onClose() { engine::Host::Quit(); }

void ProtocolPanel::PolicyTouch() {
  const std::string& url = AppConfig::Get().privacyUrl;
  if (url.empty()) {
    spdlog::warn("no privacy page is configured (privacyUrl)");
    return;
  }
  engine::Host::OpenURL(url);  // checks the address first (logged when refused)
}
