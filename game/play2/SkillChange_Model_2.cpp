// The change booster (the fan button of the stacked-frame mode): every object still in a frame
// swaps places with others of its unit size; frames keep their counts and gold keeps its coat.
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "game/play/CreateEmoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangUnitAtt.h"

void GamePlayController::Skill_Change_Model_2() {
  GameManager* gm = GameManager::Instance();
  CreateEmoji* spawner = gm ? gm->createEmoji : nullptr;
  if (!spawner) return;
  ShuffleList(Skill_Kuang_Gird_2_Unit);
  ShuffleList(Skill_Kuang_Gird_15_Unit);
  ShuffleList(Skill_Kuang_Gird_1_Unit);
  struct Lane {
    std::vector<KuangUnitAtt*>* units;
    std::size_t next = 0;
    bool HasNext() const { return next < units->size(); }
  };
  Lane size2{&Skill_Kuang_Gird_2_Unit}, size15{&Skill_Kuang_Gird_15_Unit}, size1{&Skill_Kuang_Gird_1_Unit};
  for (const auto& [kind, objects] : NumEmojiDic_Model_2) {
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

void CreateEmoji::Skill_Change_Model_2_Create(Emoji_Model_2* obj, KuangUnitAtt* parent) {
  if (!obj || !parent || !parent->Kuang_Unit_Transform) return;
  obj->transform().SetParent(parent->Kuang_Unit_Transform, false);
  obj->transform().SetLocalPosition(glm::vec3(0.0f));
  obj->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  obj->initdata_skill();
  obj->kuangUnitAtt = parent;
  obj->kuangAtt = parent->kuangAtt;
}
