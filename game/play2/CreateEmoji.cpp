// The Mode 2 level build: frames from the drawn layer kinds, the level's analysis, the objects
// in their units, and the opening of the level.
#include "game/play2/CreateEmoji.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangStack.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/play2/Store_Model_2.h"

namespace {

// On this level, a guide that is still pending opens with one object already picked by OpenLevel.
constexpr int kGuidePickLevel = 5;
constexpr float kLayerBase = 10.0f;  // local height of layer 1; layer 0 sits one layer below

}  // namespace

// A null argument brings back the scene's own object, because the accessors below fall back
// whenever their override is null. The run cache is keyed by record address, so runs worked out
// from earlier tables must not outlive the switch.
void CreateEmoji::Use(GamePlayController* controller, JsonList* tables, PrefabSetting* templates) {
  controller_ = controller;
  tables_ = tables;
  templates_ = templates;
  seatRuns_.clear();  // other tables, other records
}

GamePlayController* CreateEmoji::Controller() const {
  return controller_ ? controller_ : GamePlayController::instance.get();
}

// Looks in three places in turn: the override from Use, the controller's tables, then the
// GameManager's. The result is null when none has any, and callers must check for it.
JsonList* CreateEmoji::Tables() const {
  if (tables_) return tables_;
  if (GamePlayController* c = Controller(); c && c->jsonList()) return c->jsonList();
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->jsonList : nullptr;
}

PrefabSetting* CreateEmoji::Templates() const {
  if (templates_) return templates_;
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->prefabSetting : nullptr;
}

// Null when there are no tables or the current level has no entry. CurLevelID is read anew on each
// call, so the record follows a level change.
const Model2_LevelData* CreateEmoji::LevelRecord() const {
  const JsonList* tables = Tables();
  if (!tables) return nullptr;
  const auto* found =
      tables->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(SaveData::Instance().CurLevelID));
  return found ? found->get() : nullptr;
}

const KuangData* CreateEmoji::Kind(int kind) const {
  const JsonList* tables = Tables();
  return tables ? tables->JsongKuangDataDic.Find(kind) : nullptr;
}

// The order of steps matters: the draw needs the record's unit count and weights, the frames need
// `layers`, the objects need the unit lists and the controller's kind lists, and OpenLevel needs
// the seated objects. A missing record stops the build after the old lists are emptied, so no
// pointers of the previous level stay in them.
void CreateEmoji::CreateKuang() {
  GamePlayController* gpc = Controller();
  if (!gpc || !Tables()) {
    spdlog::error("Mode 2 build: no level controller or tables");
    return;
  }
  const int L = SaveData::Instance().CurLevelID;
  rangeid.clear();
  layers.clear();
  // BuildKuang and Fix_Model_2_Create only append to the frame, unit and object lists, so anything
  // left here would be mixed into the new level.
  gpc->Kuang_Gird_2_Unit.clear();
  gpc->Kuang_Gird_15_Unit.clear();
  gpc->Kuang_Gird_1_Unit.clear();
  gpc->kuangAtts.clear();
  ObjCreateIndex_Model2.clear();

  gpc->LevelAllAnaly();
  if (!LevelRecord()) {
    spdlog::error("Mode 2 build: level {} has no record", L);
    return;
  }
  // Sets CurNum and LevelWeights, both of which ChooseLayers reads; it also counts CurNum down, so
  // the value has to be loaded again for each build.
  TestSub();
  GetLevelListData();

  bool restored = false;
  if (engine::Prefs::HasKey(keys::Model2LevelIdData(L))) {
    auto stored = DataManager::LoadLevelDataList_Model2(L);
    if (stored && DataManager::ListsFit(L, *stored, *Tables())) {
      layers = stored->laylist;
      // The sorted pair drives the placement, while the plain counts are trimmed at the same index
      // later on. Both therefore start from the same stored lists.
      gpc->idList = gpc->SortidList = stored->idlist;
      gpc->NumList = gpc->SortCurNum = stored->numlist;
      gpc->CurLevelGoldID = stored->Goldidlist;
      gpc->CurLevelGoldNum = stored->Goldnumlist;
      restored = true;
    } else {
      spdlog::warn("level {}: stored Mode 2 lists cannot be used; drawing the level afresh", L);
    }
  }
  if (!restored) ChooseLayers();

  engine::GameObject* layer0Group = BuildKuang();

  if (restored) {
    // The stored lists are already in the controller, so a restored level only announces its
    // start. The analysis runs for a fresh draw and gets the finished layers.
    EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::StartGame, this);
  } else {
    gpc->Model_2_AnalyseCurLevel(layers);
  }
  CreteEmojiObj();
  OpenLevel(layer0Group);
}

// Frames are numbered through the whole level, not per layer: `f` rises only for children that
// have a KuangAtt. A missing template is skipped but keeps its layer index, so the layers above
// stay at their own height, and the result is null if it was layer 0.
engine::GameObject* CreateEmoji::BuildKuang() {
  GamePlayController* gpc = Controller();
  PrefabSetting* templates = Templates();
  engine::GameObject* layer0Group = nullptr;
  if (!gpc) return nullptr;
  if (!templates) {
    spdlog::error("Mode 2 build: no template registry; no frames");
    return nullptr;
  }
  int f = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    engine::GameObject* group = templates->GetKuangByID(layers[i]);
    if (!group) continue;  // the registry logged the missing template
    if (i == 0) layer0Group = group;
    for (engine::Transform* child : group->transform().children()) {
      auto* frame = child->gameObject().GetComponent<KuangAtt>();
      if (!frame) continue;
      child->gameObject().SetActive(true);  // a frame emptied last level shows again
      frame->InitData();
      frame->SetUp(f, static_cast<int>(i));
      gpc->kuangAtts.push_back(frame);
      for (const auto& unit : frame->CurKuangUnitAtt) {
        // Exact comparison works because 1, 1.5 and 2 have exact float values. A unit of another
        // size joins no list and so never gets an object.
        if (unit->unit == 1.0f) gpc->Kuang_Gird_1_Unit.push_back(unit.get());
        if (unit->unit == 1.5f) gpc->Kuang_Gird_15_Unit.push_back(unit.get());
        if (unit->unit == 2.0f) gpc->Kuang_Gird_2_Unit.push_back(unit.get());
      }
      ++f;
    }
    group->transform().SetParent(Model_2_CreatePlace, false);
    const float height = kLayerBase + KuangAtt::kLayerHeight * (static_cast<float>(i) - 1.0f);
    group->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f) * height);
  }
  return layer0Group;
}

// Only plans: no object is created here, but the unit lists are reordered and the counts may be
// cut. Kinds are served in SortidList order, so the kinds at the end lose out when units are
// short.
std::vector<CreateEmoji::Placement> CreateEmoji::PlanEmojiUnits() {
  GamePlayController* gpc = Controller();
  const JsonList* tables = Tables();
  std::vector<Placement> plan;
  if (!gpc || !tables) return plan;
  const int L = SaveData::Instance().CurLevelID;

  auto& two = gpc->Kuang_Gird_2_Unit;
  if (L == 1) {
    // The tutorial points at the first three size-2 units in build order.
    std::vector<KuangUnitAtt*> rest(two.begin() + std::min<std::ptrdiff_t>(3, std::ssize(two)), two.end());
    GamePlayController::ShuffleList(rest);
    std::copy(rest.begin(), rest.end(), two.begin() + std::min<std::ptrdiff_t>(3, std::ssize(two)));
  } else {
    GamePlayController::ShuffleList(two);
    GamePlayController::ShuffleList(gpc->Kuang_Gird_15_Unit);
    GamePlayController::ShuffleList(gpc->Kuang_Gird_1_Unit);
  }

  // `next` is a cursor and nothing is erased from the list, so the lists remain whole for
  // CreteEmojiObj to filter afterwards.
  struct Source {
    std::vector<KuangUnitAtt*>* list;
    float size;
    std::size_t next = 0;
  };
  Source s1{&gpc->Kuang_Gird_1_Unit, 1.0f}, s15{&gpc->Kuang_Gird_15_Unit, 1.5f}, s2{&gpc->Kuang_Gird_2_Unit, 2.0f};
  // False means the list is used up and the plan is unchanged, which lets the caller try the next
  // list with ||. The placement records the size of the list, which can differ from the size of
  // the kind.
  const auto take = [&plan](Source& s, int kind) {
    if (s.next >= s.list->size()) return false;
    plan.push_back({kind, (*s.list)[s.next++], s.size});
    return true;
  };

  bool ranOut = false;
  for (std::size_t k = 0; k < gpc->SortidList.size() && !ranOut; ++k) {
    const int kind = gpc->SortidList[k];
    const ModelData* model = tables->JsonModelDataDic.Find(kind);
    const float size = model ? model->Unitsize : 0.0f;
    const int count = k < gpc->SortCurNum.size() ? gpc->SortCurNum[k] : 0;
    // Each kind tries units of its own size first, then the other two. With three objects of size
    // 1 and one size-1 unit left, the first takes that unit and the other two go to size-1.5 units
    // while these last.
    Source* order[3] = {nullptr, nullptr, nullptr};
    if (size == 1.0f) {
      order[0] = &s1, order[1] = &s15, order[2] = &s2;
    } else if (size == 1.5f) {
      order[0] = &s15, order[1] = &s2, order[2] = &s1;
    } else if (size == 2.0f) {
      order[0] = &s2, order[1] = &s15, order[2] = &s1;
    } else {
      spdlog::warn("level {}: kind {} has unit size {}; it gets no objects", L, kind, size);
      continue;
    }
    int made = 0;
    for (; made < count; ++made) {
      if (!take(*order[0], kind) && !take(*order[1], kind) && !take(*order[2], kind)) break;
    }
    if (made == count) continue;

    // Out of units: keep whole triples only, so what stands in the frames can all be merged.
    ranOut = true;
    // Integer division rounds down to whole triples: 7 made keeps 6 and drops 1, and 2 made keeps
    // none. Dropping from the back of the plan removes only objects of this kind.
    const int kept = made / 3 * 3;
    for (int drop = made - kept; drop > 0; --drop) {
      Placement& last = plan.back();
      for (Source* s : {&s1, &s15, &s2})
        if (s->size == last.size) --s->next;
      plan.pop_back();
    }
    int dropped = 0;
    // With counts 6, 9, 3 and 13 units, the second kind gets 7 and keeps 6, and the third falls to
    // 0. So 3 + 3 = 6 objects, or 2 triples, are reported as not created.
    for (std::size_t j = k; j < gpc->SortCurNum.size(); ++j) {
      const int keep = j == k ? kept : 0;
      dropped += gpc->SortCurNum[j] - keep;
      gpc->SortCurNum[j] = keep;
      if (j < gpc->NumList.size()) gpc->NumList[j] = keep;
    }
    const std::size_t units = s1.list->size() + s15.list->size() + s2.list->size();
    spdlog::warn("level {}: {} units for {} objects; {} objects ({} triples) not created", L, units,
                 plan.size() + static_cast<std::size_t>(dropped), dropped, dropped / 3);
  }
  return plan;
}

// Carries out the plan, then drops unused units and empty frames. The frame counts restart at 0
// and rise only for objects that were really created.
void CreateEmoji::CreteEmojiObj() {
  GamePlayController* gpc = Controller();
  if (!gpc) return;
  const std::vector<Placement> plan = PlanEmojiUnits();
  for (KuangAtt* frame : gpc->kuangAtts) frame->CurRemainUnitNum = 0;
  std::unordered_set<const KuangUnitAtt*> seated;
  for (const Placement& p : plan) {
    // Fix_Model_2_Create returns nothing; a longer creation list is the sign that it succeeded.
    const std::size_t before = ObjCreateIndex_Model2.size();
    Fix_Model_2_Create(p.kind, p.unit, p.size);
    if (ObjCreateIndex_Model2.size() > before) {
      ++p.unit->kuangAtt->CurRemainUnitNum;
      seated.insert(p.unit);
      continue;
    }
    // No object for this kind: it must not count against the level either.
    const auto at = std::find(gpc->SortidList.begin(), gpc->SortidList.end(), p.kind);
    const std::size_t j = static_cast<std::size_t>(at - gpc->SortidList.begin());
    if (j < gpc->SortCurNum.size() && gpc->SortCurNum[j] > 0) --gpc->SortCurNum[j];
    if (j < gpc->NumList.size() && gpc->NumList[j] > 0) --gpc->NumList[j];
  }
  // The lists hold occupied units only: the change booster seats objects into them, and a
  // unit that got no object may lie in a frame that is gone.
  for (auto* list : {&gpc->Kuang_Gird_1_Unit, &gpc->Kuang_Gird_15_Unit, &gpc->Kuang_Gird_2_Unit})
    std::erase_if(*list, [&seated](const KuangUnitAtt* u) { return !seated.contains(u); });
  // A frame counts the units that hold an object; one that got none is gone from the start.
  for (KuangAtt* frame : gpc->kuangAtts) {
    // Shuffled units spread a frame's objects over the plan, so its count is final only after the
    // whole loop.
    if (frame->CurRemainUnitNum == 0) frame->AnimDestoryKuang(gpc->ControllerOfStep);
  }
}

// Every early return leaves ObjCreateIndex_Model2 as it was, which the caller relies on to notice
// a failure. The append must stay on the success path only.
void CreateEmoji::Fix_Model_2_Create(int emojiid, KuangUnitAtt* parent, float unit) {
  GamePlayController* gpc = Controller();
  PrefabSetting* templates = Templates();
  if (!gpc || !templates || !parent) return;
  engine::GameObject* go = templates->GetEmojiModel2ByID(emojiid);
  if (!go) return;  // the registry logged the missing template
  auto* emoji = go->GetComponent<Emoji_Model_2>();
  if (!emoji) {
    spdlog::error("template of kind {} has no Mode 2 object", emojiid);
    return;
  }
  go->transform().SetParent(parent->Kuang_Unit_Transform, false);
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  go->transform().SetLocalEulerAngles(glm::vec3(0.0f));
  // DragAndInteract_Model2 picks only what carries the tag "Emoji", so in level 1 nothing can be
  // picked until TurSpecialProcessing changes the tag.
  if (SaveData::Instance().CurLevelID == 1) go->SetTag("Player");
  emoji->initdata(nullptr);
  emoji->kuangUnitAtt = parent;
  emoji->kuangAtt = parent->kuangAtt;
  emoji->UnitBelong = unit;
  // Gold goes to the first objects created of a kind: with a gold count of 3, the first three turn
  // gold and use the count up. Only the first entry for the kind is considered.
  for (std::size_t g = 0; g < gpc->CurLevelGoldID.size(); ++g) {
    if (gpc->CurLevelGoldID[g] != emojiid || g >= gpc->CurLevelGoldNum.size()) continue;
    if (gpc->CurLevelGoldNum[g] > 0) {
      emoji->BecomeGold();
      --gpc->CurLevelGoldNum[g];
    }
    break;
  }
  gpc->AddNumDic_Model_2(emojiid, emoji);
  ObjCreateIndex_Model2.push_back(emoji);
}

// Moves an existing object instead of creating one, so the frame counts and the creation list are
// left alone. A null object, unit or unit transform makes it do nothing.
void CreateEmoji::Skill_Change_Model_2_Create(Emoji_Model_2* obj, KuangUnitAtt* parent) {
  if (!obj || !parent || !parent->Kuang_Unit_Transform) return;
  obj->transform().SetParent(parent->Kuang_Unit_Transform, false);
  obj->transform().SetLocalPosition(glm::vec3(0.0f));
  obj->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  obj->initdata_skill();
  obj->kuangUnitAtt = parent;
  obj->kuangAtt = parent->kuangAtt;
}

// `clickindex` follows creation order, which is the order of the plan. An index outside the list
// is ignored.
void CreateEmoji::TurSpecialProcessing(int clickindex) {
  if (SaveData::Instance().CurLevelID != 1) return;
  if (clickindex < 0 || clickindex >= static_cast<int>(ObjCreateIndex_Model2.size())) return;
  ObjCreateIndex_Model2[static_cast<std::size_t>(clickindex)]->gameObject().SetTag("Emoji");
}

void CreateEmoji::TurSpecialProcessing_2() {
  for (Emoji_Model_2* emoji : ObjCreateIndex_Model2) emoji->gameObject().SetTag("Emoji");
}

// Settles the stack, then takes one of two ways: a pending guide returns early with taps blocked
// and no timer started here, while a normal start allows taps and starts the timer.
void CreateEmoji::OpenLevel(engine::GameObject* layer0Group) {
  GamePlayController* gpc = Controller();
  GameManager* gm = GameManager::Instance();
  LevelHud* hud = gm ? gm->gameSceneUI_Model_2 : nullptr;
  const int L = SaveData::Instance().CurLevelID;
  if (L == 1 && hud) hud->TipFristMaskBtn();

  const int layerCount = static_cast<int>(layers.size());
  if (gm && gm->StoreModel2) {
    gm->StoreModel2->kuangStack.EveryKuangSetarray(gpc->kuangAtts, layerCount);
    gm->StoreModel2->kuangStack.EveryKuangAttDownCheck(gpc->kuangAtts, layerCount);
  } else {
    KuangStack settle;  // no tray in this scene: the stack settles all the same
    settle.EveryKuangSetarray(gpc->kuangAtts, layerCount);
    settle.EveryKuangAttDownCheck(gpc->kuangAtts, layerCount);
  }
  // Serves the log line only. Layers of kinds 11 and 6, for example, give 9 + 4 = 13.
  const int units =
      std::accumulate(layers.begin(), layers.end(), 0, [](int sum, int kind) { return sum + ReturnCurUseNum(kind); });
  spdlog::debug("Mode 2 build: {} units in all layers", units);

  if (L == 1) TurSpecialProcessing(0);
  if (gm) gm->CanUseSkill = true;

  const bool guide = SaveData::IsGuideLevel(L) && !engine::Prefs::HasKey(keys::LevelGuide(L));
  if (guide) {
    if (gm) gm->CanClickGameEmoji = false;
    if (L == kGuidePickLevel) {
      // Goes down by first children three times from the layer 0 group to reach the object. Each
      // step checks for a child, so a gap ends in the warning below instead of a null access.
      engine::Transform* first =
          layer0Group && layer0Group->transform().childCount() > 0 ? layer0Group->transform().GetChild(0) : nullptr;
      first = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
      first = first && first->childCount() > 0 ? first->GetChild(0) : nullptr;
      Emoji_Model_2* emoji = first ? first->gameObject().GetComponent<Emoji_Model_2>() : nullptr;
      if (emoji) {
        emoji->AnyPreSize();
        spdlog::debug("guide: picks an object of tap size {}", emoji->InitClickSize.x);
        // Like a tap: the counter goes up first, so an undo of this pick finds its step.
        ++gpc->ControllerOfStep;
        emoji->OnclickObj();
      } else {
        spdlog::warn("level {}: no object in the first unit of layer 0 for the guide", L);
      }
    }
    if (hud) {
      hud->GuideSkillEvent();
      hud->MarkSkillTime();
    }
    return;
  }
  if (gm) gm->CanClickGameEmoji = true;
  if (hud) {
    const Model2_LevelData* R = LevelRecord();
    // CreateKuang has already stopped when the record is missing, so the 0 is only a fallback.
    hud->InitializeTimer(R ? R->LevelTime : 0);
    hud->StartProSkill();
    hud->MarkSkillTime();
  }
}
