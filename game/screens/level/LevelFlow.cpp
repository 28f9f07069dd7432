/*
 * Moves the game between the home and a level, and decides when a halted level may go on. Starting
 * and leaving both post InItKuangClass before the mode roots are switched. ResumePlay opens the
 * tap and booster gates after checking that the level is still undecided and visible, and
 * ResumeClock relies on its answer before restarting the countdown. Losing focus goes through the
 * HUD's own pause.
 */
#include "game/screens/level/LevelFlow.h"

#include <spdlog/spdlog.h>

#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/SkillHandler_Model_1.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "game/screens/level/GameSceneUI.h"

namespace level_flow {

bool PlayCurrentLevel(bool spendHeart) {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm || !controller || !gm->Mode_2) {
    spdlog::error("no game scene to start a level in");
    return false;
  }
  // Comes after the scene check, so no heart is lost when there is nothing to start, and before
  // any clearing, so a refusal leaves the old level as it was.
  if (spendHeart && !controller->SpendEnergy()) {
    UIManager::Instance().ShowPanel(UIType::HEARTSHOP, true);
    return false;
  }
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, controller);
  // Without a Mode 1 root, play falls through to Mode 2 even if PlayMode is 1.
  if (gm->PlayMode == 1 && gm->Mode_1) {
    gm->Mode_2->SetActive(false);
    gm->Mode_1->SetActive(true);
    controller->PlayGame();  // clears the old heap first
    return true;
  }
  gm->ClearHeap();
  if (gm->Mode_1) gm->Mode_1->SetActive(false);
  gm->Mode_2->SetActive(true);
  if (gm->Gird8unlock) gm->Gird8unlock->SetActive(gm->model_2_ReadyStartProGame.ReadyGird8Num != 1);
  controller->PlayGame_Model2();
  return true;
}

void GoHome() {
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, nullptr);
  UIManager::Instance().ShowPanel(UIType::MAIN, true);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->ClearHeap();
  if (gm->Mode_2) gm->Mode_2->SetActive(false);
  if (gm->Mode_1) gm->Mode_1->SetActive(false);
}

bool ResumePlay() {
  GameManager* gm = GameManager::Instance();
  engine::GameObject* root = gm ? (gm->PlayMode == 1 ? gm->Mode_1 : gm->Mode_2) : nullptr;
  if (!gm || gm->LevelDecided() || !root || !root->activeInHierarchy()) return false;
  const GameSceneUI* view = GameSceneUI::Of(gm->PlayedSceneUI());
  if (view && view->LevelEnded()) return false;
  // Set before the guide check because the guide's gift ends in UseItem_Model2, which does not
  // fire while this is false.
  gm->CanUseSkill = true;
  // Under the booster guide taps and the clock wait for the guide's button.
  if (gm->gameSceneUI_Model_2 && gm->gameSceneUI_Model_2->GuideShown()) return false;
  gm->CanClickGameEmoji = true;
  return true;
}

void ResumeClock() {
  GameManager* gm = GameManager::Instance();
  LevelHud* hud = gm ? gm->PlayedSceneUI() : nullptr;
  // Restarting the countdown during a freeze would cut the freeze short. The gates still open in
  // that case, since ResumePlay is evaluated first below.
  const bool frozen = gm && (gm->PlayMode == 1 ? gm->skillHandler_Model_1 && gm->skillHandler_Model_1->FreezeRunning()
                                               : gm->skillHandler_Model_2 && gm->skillHandler_Model_2->FreezeRunning());
  // Only a level still being played gets its taps and its clock back.
  if (ResumePlay() && hud && !frozen) hud->InitializeTimer(hud->PauseTime());
}

void PauseForFocusLoss() {
  if (!UIManager::Exists()) return;
  const UIManager& ui = UIManager::Instance();
  // Any open panel other than a tip ends the search, so a pause is not stacked on top of it.
  for (const auto& [type, panel] : ui.PanelDict())
    if (type != UIType::TIP && ui.IsActive(type)) return;
  GameManager* gm = GameManager::Instance();
  GameSceneUI* hud = GameSceneUI::Of(gm ? gm->PlayedSceneUI() : nullptr);
  if (hud && hud->ModeRootActive()) hud->PausePanel();
}

}  // namespace level_flow
