// The heap mode's undo and lightning, which work on the tray and the level's counts.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/PrefabSetting.h"
#include "game/play/Store.h"

namespace {

// Seconds a lightning effect stays before it goes back to the pool.
constexpr float kLightEffectTime = 1.0f;

}  // namespace

bool Store::CanUndo() const { return !EemojiList.empty() && EemojiList.back()->EmojiState != -2; }

// The object leaves the list before MoveClickPre runs, so it gets no new flight to a slot while it
// returns to the heap. Passing -1 to CountTaken gives its kind one object back.
bool Store::Skill_Back() {
  if (!CanUndo()) return false;
  Emoji* o = EemojiList.back();
  EemojiList.pop_back();
  o->EmojiState = -1;
  o->ReturnToHeap();
  CountTaken(o->emojiID, -1);
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::ReshOrderImgUI, this, o->emojiID);
  MoveClickPre(nullptr);
  return true;
}

// Goes through the filler kinds in random order and takes the first that can be struck, so two
// calls may differ and the caller has to keep the result.
int Store::Skill_LightGetEmojiID() const {
  const GamePlayController* c = GamePlayController::instance.get();
  if (!c) return -1;
  std::vector<int> kinds = c->OtheridList;
  GamePlayController::ShuffleList(kinds);
  for (int kind : kinds) {
    // OtherCurNum follows the order of the unshuffled list, so the index has to be looked up
    // there.
    const auto it = std::find(c->OtheridList.begin(), c->OtheridList.end(), kind);
    const auto j = static_cast<std::size_t>(it - c->OtheridList.begin());
    if (j < c->OtherCurNum.size() && c->OtherCurNum[j] >= 1 && Skill_LightGetObj(kind).size() == 3) return kind;
  }
  return -1;
}

// Collects up to three objects of the kind in registry order, from heap and tray alike, leaving
// out those inactive or already on their way out.
std::vector<Emoji*> Store::Skill_LightGetObj(int kind) const {
  std::vector<Emoji*> found;
  const GamePlayController* c = GamePlayController::instance.get();
  if (!c) return found;
  const auto it = c->NumEmojiDic.find(kind);
  if (it == c->NumEmojiDic.end()) return found;
  for (Emoji* o : it->second) {
    if (o->EmojiState == -2 || !o->gameObject().activeInHierarchy()) continue;
    found.push_back(o);
    if (found.size() == 3) break;
  }
  return found;
}

// Both the timer and the clean-up call this; only a strike still listed is released, so the second
// call does nothing.
void Store::ReleaseStrike(engine::GameObject* effect) {
  const auto it = std::find_if(strikes_.begin(), strikes_.end(), [effect](const auto& s) { return s.get() == effect; });
  if (it == strikes_.end()) return;
  strikes_.erase(it);
  PoolManager::Instance().Release(effect);
}

bool Store::Skill_Light() {
  const int kind = Skill_LightGetEmojiID();
  if (kind < 0) return false;
  GameManager* gm = GameManager::Instance();
  const engine::Prefab* effect = gm && gm->prefabSetting ? gm->prefabSetting->Skill_Light : nullptr;
  for (Emoji* o : Skill_LightGetObj(kind)) {
    // A missing effect or parent drops only the show; the objects vanish all the same.
    if (effect && Skill_LightPar) {
      if (engine::GameObject* fx = PoolManager::Instance().Get(*effect)) {
        fx->transform().SetParent(Skill_LightPar, false);
        fx->transform().SetPosition(o->transform().position());
        if (auto* p = fx->GetComponent<engine::ParticleSystem>()) p->Play(true);
        strikes_.emplace_back(fx);
        StartCoroutine(DelayToInvoke::DelayToInvokeDo([this, fx] { ReleaseStrike(fx); }, kLightEffectTime));
      }
    }
    o->Strike();
    o->EmojiState = -2;
    // A tray object was counted when it was picked, so only one from the heap lowers the count
    // now: one in the tray and two in the heap take off 2, not 3.
    if (std::find(EemojiList.begin(), EemojiList.end(), o) != EemojiList.end())
      std::erase(EemojiList, o);
    else
      CountTaken(kind, 1);
    PoolManager::Instance().Release(&o->gameObject());
  }
  // Closes the gaps that struck objects left in the tray.
  MoveClickPre(nullptr);
  return true;
}
