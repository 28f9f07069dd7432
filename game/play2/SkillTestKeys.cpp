/*
 * Polls the developer keys and turns them into booster events, so a key reaches the same listeners
 * as any other sender. F9 instead announces a rebuild, resets the controller's lists and has the
 * spawner build the frames again. No key is read until the GameManager, the controller and the
 * tray exist.
 */
#include "game/play2/SkillTestKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "game/play2/Store_Model_2.h"

void SkillTestKeys::Update() {
  using engine::Input;
  using Key = engine::Input::Key;
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  Store_Model_2* tray = gm ? gm->StoreModel2 : nullptr;
  if (!gm || !controller || !tray) return;
  // The check also prepares the pick: with six in the tray only one place is free, so IsLive_1
  // fails and IsLive_only2 stores the paired kind in a3, which the magnet then takes.
  if (Input::GetKeyDown(Key::F2) && gm->skillHandler_Model_2 &&
      gm->skillHandler_Model_2->Skill_Citie_IfCanUse_Model_2())
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Citie_Model_2, this);
  if (Input::GetKeyDown(Key::F3))
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Change_Model_2, this);
  if (Input::GetKeyDown(Key::F5)) {
    tray->Skill_CreateCITIE();
    EventManager<Skill_Model_2, int>::PostNotification(Skill_Model_2::Skill_Light_Model_2, this, 0);
  }
  if (Input::GetKeyDown(Key::F4) && !tray->Last_emoji_Model_2.empty() &&
      tray->Last_emoji_Model_2.back()->gameObject().activeSelf())
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Back_Model_2, this);
  if (Input::GetKeyDown(Key::F9) && gm->createEmoji) {
    EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, this);
    // The parked objects come back for the new build: the old registry must not list them twice.
    controller->InitDataList();
    gm->createEmoji->CreateKuang();
  }
}
