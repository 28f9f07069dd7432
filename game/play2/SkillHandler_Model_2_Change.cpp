// The change booster (the fan button of the stacked-frame mode): every object still in a frame
// swaps places with others of its unit size; frames keep their counts and gold keeps its coat.
#include <array>

#include <spdlog/spdlog.h>

#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/play2/SkillHandler_Model_2.h"

void SkillHandler_Model_2::Skill_Change_Model_2() {
  GameManager* gm = GameManager::Instance();
  CreateEmoji* spawner = gm ? gm->createEmoji : nullptr;
  GamePlayController* c = Controller();
  if (!spawner || !c) return;
  GamePlayController::ShuffleList(c->Skill_Kuang_Gird_2_Unit);
  GamePlayController::ShuffleList(c->Skill_Kuang_Gird_15_Unit);
  GamePlayController::ShuffleList(c->Skill_Kuang_Gird_1_Unit);
  struct Lane {
    std::vector<KuangUnitAtt*>* units;
    std::size_t next = 0;
    bool HasNext() const { return next < units->size(); }
  };
  Lane size2{&c->Skill_Kuang_Gird_2_Unit}, size15{&c->Skill_Kuang_Gird_15_Unit}, size1{&c->Skill_Kuang_Gird_1_Unit};
  for (const auto& [kind, objects] : c->NumEmojiDic_Model_2) {
    for (Emoji_Model_2* o : objects) {
      if (!o->IsCanClick) continue;
      std::array<Lane*, 3> order{};
      if (o->UnitBelong == 1.0f)
        order = {&size1, &size15, &size2};
      else if (o->UnitBelong == 1.5f)
        order = {&size15, &size2, &size1};
      else if (o->UnitBelong == 2.0f)
        order = {&size2, &size15, &size1};
      else
        continue;  // an object of no known size stays where it is
      Lane* lane = order[0]->HasNext() ? order[0] : order[1]->HasNext() ? order[1] : order[2];
      if (!lane->HasNext()) {
        spdlog::warn("change: no unit left for object {} of size {}; it stays", kind, o->UnitBelong);
        continue;
      }
      spawner->Skill_Change_Model_2_Create(o, (*lane->units)[lane->next++]);
    }
  }
}
