/*
 * Answers the Skill events, passing them to the tray or the clock boosters, or working the magnet
 * itself. The magnet compares the tray's objects with the controller's target kinds and remaining
 * counts, settles on a kind and a number, and then clicks matching heap objects one by one.
 * Whether it is usable is a separate question, put through Skill_Citie_IfCanUse; Skill_Citie does
 * not repeat it. Controller, tray and HUD are looked up at each use and may be null.
 */
#include "game/play/SkillHandler_Model_1.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/Store.h"

namespace {

bool Contains(const std::vector<int>& list, int kind) {
  return std::find(list.begin(), list.end(), kind) != list.end();
}

}  // namespace

GamePlayController* SkillHandler_Model_1::Controller() { return GamePlayController::instance.get(); }

LevelHud* SkillHandler_Model_1::Hud() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->gameSceneUI : nullptr;
}

Store* SkillHandler_Model_1::Tray() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->Store : nullptr;
}

void SkillHandler_Model_1::Awake() {
  EventManager<Skill>::AddListener(Skill::Skill_Back, this, [](engine::Component*) {
    if (Store* tray = Tray()) tray->Skill_Back();
  });
  EventManager<Skill>::AddListener(Skill::Skill_Light, this, [](engine::Component*) {
    if (Store* tray = Tray()) tray->Skill_Light();
  });
  EventManager<Skill>::AddListener(Skill::Skill_Clock, this, [this](engine::Component*) { ClockSkillvoid(); });
  EventManager<Skill>::AddListener(Skill::Skill_Cold, this, [this](engine::Component*) { ColdSkillvoid(); });
  EventManager<Skill>::AddListener(Skill::Skill_Citie, this, [this](engine::Component*) { Skill_Citie(); });
  // ColdSkill is read when the event fires, not when the listener is added, so the scene may set
  // it after Awake.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int) { clock_.LevelOver(ColdSkill); });
}

// --- magnet ---

bool SkillHandler_Model_1::IsLive_1_Sortid() const {
  const GamePlayController* c = Controller();
  const Store* tray = Tray();
  if (!c || !tray) return false;
  const int free = tray->Capacity() - static_cast<int>(tray->EemojiList.size());
  const bool anyTarget = std::any_of(tray->EemojiList.begin(), tray->EemojiList.end(),
                                     [c](const Emoji* o) { return Contains(c->SortidList, o->emojiID); });
  // A target kind already in the tray needs at most two more objects for its triple, a new kind
  // needs three. With 5 objects in a tray of 7, two slots are free, which is enough only if a
  // target is among the five.
  return anyTarget ? free >= 2 : free >= 3;
}

// Walks the tray from the left and stops at the first target object whose kind was seen before:
// target kinds 4, 9, 9, 4 give 9. The kind is left in the controller's `a2`, where SkillChoice
// picks it up.
bool SkillHandler_Model_1::IsLive_only2_Sortid() {
  GamePlayController* c = Controller();
  const Store* tray = Tray();
  if (!c || !tray) return false;
  std::vector<int> seen;
  for (const Emoji* o : tray->EemojiList) {
    if (!Contains(c->SortidList, o->emojiID)) continue;
    if (Contains(seen, o->emojiID)) {
      c->a2 = o->emojiID;
      return true;
    }
    seen.push_back(o->emojiID);
  }
  return false;
}

bool SkillHandler_Model_1::Skill_Citie_IfCanUse() { return IsLive_1_Sortid() || IsLive_only2_Sortid(); }

// How many objects the kind still needs for a triple: one in the tray gives 2, none gives 3.
int SkillHandler_Model_1::Skill_GetEmojiNum(int emojiid) const {
  const Store* tray = Tray();
  if (!tray) return 3;
  const auto n = std::count_if(tray->EemojiList.begin(), tray->EemojiList.end(),
                               [emojiid](const Emoji* o) { return o->emojiID == emojiid; });
  return 3 - static_cast<int>(n);
}

std::array<int, 2> SkillHandler_Model_1::Skill_GetEmojiID() const {
  const GamePlayController* c = Controller();
  const Store* tray = Tray();
  if (!c || !tray) return {0, 0};
  // SortCurNum runs parallel to SortidList, so a kind's position in one is its index in the other.
  // An unknown kind or a missing count reads as 0 left.
  const auto left = [c](int kind) {
    const auto it = std::find(c->SortidList.begin(), c->SortidList.end(), kind);
    const auto j = static_cast<std::size_t>(it - c->SortidList.begin());
    return it != c->SortidList.end() && j < c->SortCurNum.size() ? c->SortCurNum[j] : 0;
  };
  // Kinds already begun in the tray come first, leftmost first. Only when none of them has objects
  // left is a fresh target kind taken, with at most three picks: 5 left gives 3, 2 left gives 2.
  for (const Emoji* o : tray->EemojiList)
    if (Contains(c->SortidList, o->emojiID) && left(o->emojiID) > 0) return {o->emojiID, Skill_GetEmojiNum(o->emojiID)};
  for (int kind : c->SortidList)
    if (left(kind) >= 1) return {kind, std::min(left(kind), 3)};
  return {0, 0};
}

std::array<int, 2> SkillHandler_Model_1::SkillChoice() {
  const Store* tray = Tray();
  // With 6 objects in a tray of 7, one pick must complete a triple or the tray is full, so a
  // waiting pair goes before the usual choice. A true result from IsLive_only2_Sortid also means
  // that the controller exists.
  if (tray && static_cast<int>(tray->EemojiList.size()) == tray->Capacity() - 1 && IsLive_only2_Sortid())
    return {Controller()->a2, 1};
  return Skill_GetEmojiID();
}

bool SkillHandler_Model_1::Skill_Citie() {
  GamePlayController* c = Controller();
  if (!c) return false;
  const auto [kind, count] = SkillChoice();
  if (kind == 0 || count <= 0) return false;
  const auto it = c->NumEmojiDic.find(kind);
  if (it == c->NumEmojiDic.end()) return false;
  int picks = 0;
  // A copy: each pick may end the level and clear the registry.
  const std::vector<Emoji*> objects = it->second;
  for (Emoji* o : objects) {
    if (picks >= count) break;
    // Tested just before each pick, not once up front, because an earlier pick can change the
    // state of the objects after it.
    if (!o->IsCanClick || !o->InHeap() || !o->gameObject().activeInHierarchy()) continue;
    o->OnclickObj();
    ++picks;
  }
  // Fewer picks than asked for still count as a use; only a run without any pick reports false.
  return picks > 0;
}
