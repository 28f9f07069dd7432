/*
 * Gives a lost level a second chance, with two ways out. The video button shows a rewarded ad
 * whose callback leads to Revive; that posts up to kUndos undo events for the mode being played,
 * hides the panel, reopens the level and restarts the clock. The close button posts the loss
 * instead. Both ways ask LevelEnded first, so a level whose end was already posted is neither
 * revived nor ended twice.
 */
#include "game/screens/level/RevivePanel.h"

#include "game/ads/AdController.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/Store.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/LevelFlow.h"

void RevivePanel::Awake() {
  // It belongs to the level it was opened over: a new level, however started, closes it.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    if (gameObject().activeSelf()) UIManager::Instance().HidePanel(UIType::REVIVE, false);
  });
}

void RevivePanel::OnShow(bool animation) {
  UIBase::OnShow(animation);
  if (GameManager* gm = GameManager::Instance()) {
    gm->CanClickGameEmoji = false;
    gm->CanUseSkill = false;
  }
}

void RevivePanel::ReviveBtn_Video() {
  AdController* ads = AdController::Instance();
  // Without an ad controller the button does nothing and the offer stays open.
  if (!ads) return;
  ads->ShowRewardAd(
      [self = engine::WeakRef<RevivePanel>(this)](bool success, AdType) {
        if (success && self) self->Revive();
      },
      analytics::kReviveBtn_Video, "");
}

void RevivePanel::Revive() {
  GameManager* gm = GameManager::Instance();
  const GameSceneUI* view = GameSceneUI::Of(gm ? gm->PlayedSceneUI() : nullptr);
  // A video that ends after the offer was declined (or the level left) pays nothing.
  if (!gm || !gameObject().activeSelf() || (view && view->LevelEnded())) return;
  // CanUndo is asked again before each step, as every undo shortens what is left: with two picks
  // to take back, two events go out and the third pass breaks.
  for (int i = 0; i < kUndos && gm->PlayMode == 1; ++i) {
    if (!gm->Store || !gm->Store->CanUndo()) break;
    EventManager<Skill>::PostNotification(Skill::Skill_Back, this);
  }
  for (int i = 0; i < kUndos && gm->PlayMode != 1; ++i) {
    // The Mode 2 tray stops the undos early when it is empty, has no remembered pick, or its last
    // pick is already marked IsDestory.
    const Store_Model_2* tray = gm->StoreModel2;
    if (!tray || tray->EemojiList.empty() || tray->Last_emoji_Model_2.empty() ||
        tray->Last_emoji_Model_2.back()->IsDestory)
      break;
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Back_Model_2, this);
  }
  UIManager::Instance().HidePanel(UIType::REVIVE, true);
  gm->ReopenLevel();
  level_flow::ResumeClock();
}

void RevivePanel::Revive_ClossBtn() {
  UIManager::Instance().HidePanel(UIType::REVIVE, true);
  GameManager* gm = GameManager::Instance();
  const GameSceneUI* view = GameSceneUI::Of(gm ? gm->PlayedSceneUI() : nullptr);
  // The panel is hidden before this check, so it closes even when the level has ended; only the
  // second end is held back.
  if (view && view->LevelEnded()) return;
  // The level end opens the loss view.
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 0);
}
