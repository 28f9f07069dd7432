// The Mode 2 boosters' routing.
#include "game/play2/SkillHandler_Model_2.h"

#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Store_Model_2.h"

// Looks the controller up at each call and may return null, so callers test the result before
// using it.
GamePlayController* SkillHandler_Model_2::Controller() { return GamePlayController::instance.get(); }

// clock_ is built with the address of this function instead of a HUD pointer. The result is null
// without a GameManager or while its HUD is unset.
LevelHud* SkillHandler_Model_2::Hud() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->gameSceneUI_Model_2 : nullptr;
}

void SkillHandler_Model_2::Awake() {
  using E = Skill_Model_2;
  EventManager<E>::AddListener(E::Skill_Change_Model_2, this, [this](engine::Component*) { Skill_Change_Model_2(); });
  EventManager<E>::AddListener(E::Skill_Back_Model_2, this, [](engine::Component*) {
    if (GameManager* gm = GameManager::Instance(); gm && gm->StoreModel2) gm->StoreModel2->Skill_Back();
  });
  EventManager<E>::AddListener(E::Skill_Citie_Model_2, this, [this](engine::Component*) { Skill_Citie_Model_2(); });
  // Lightning carries an int, so it is registered with EventManager<E, int>; a sender has to post
  // through the same pair of types, as the F5 test key does with index 0.
  EventManager<E, int>::AddListener(E::Skill_Light_Model_2, this,
                                    [this](engine::Component*, int index) { Skill_Light_Model_2(index); });
  EventManager<E>::AddListener(E::Skill_Clock_Model_2, this, [this](engine::Component*) { ClockSkillvoid_Model2(); });
  EventManager<E>::AddListener(E::Skill_Cold_Model_2, this, [this](engine::Component*) { ColdSkillvoid(); });
  // The result is ignored: clock_ is told of the level's end whether it was won or lost.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int) { clock_.LevelOver(ColdSkill); });
}
