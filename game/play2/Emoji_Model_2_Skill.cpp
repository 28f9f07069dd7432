// The picks the boosters make on the player's behalf.
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/Store_Model_2.h"

void Emoji_Model_2::OnclickObj_Noraml_Skill_Citie() {
  GameManager* gm = GameManager::Instance();
  if (GamePlayController* controller = GamePlayController::instance.get()) {
    controller->ControllerOfStep += 1;
    TotalStep = controller->ControllerOfStep;
  }
  LeaveUnit();
  if (gm && gm->StoreModel2) gm->StoreModel2->Skill_Citie_HandleClick_Model2(this);
  AfterLeaving(true);
}

void Emoji_Model_2::Skill_Light_OnclickObj_Model2(int index) {
  GameManager* gm = GameManager::Instance();
  // The step counts, but the object can never be undone, so it keeps no step of its own.
  if (GamePlayController* controller = GamePlayController::instance.get()) controller->ControllerOfStep += 1;
  LeaveUnit();
  if (gm && gm->StoreModel2) gm->StoreModel2->Skill_Light_HandleClick_Model2(this, index);
  AfterLeaving(false);
}
