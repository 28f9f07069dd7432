/*
 * Runs the tray from a pick to the end of the level. HandleClick places the object, which starts a
 * merge, sends a collection or booster item away, or checks for a full tray; it then lowers the
 * level's counts and may schedule the win. The list changes at once while tweens and coroutines
 * show the result later, so EemojiList is the truth and positions on screen lag behind. Objects
 * that have left the list but are still shown are held in merging_ or vanishing_, which lets
 * OnLevelEnd return them to the pool when their animation is cut short.
 */
#include "game/play/Store.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/PoolManager.h"
#include "game/core/UIManager.h"
#include "game/data/SaveData.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/TrayOrder.h"

namespace {

const glm::vec3 kTrayTurn{-315.0f, 0.0f, 0.0f};
// Share of the click size at which the first half of a vanishing object's scaling ends; the second
// half goes on to zero.
constexpr float kMergePeak = 0.8f;

int IndexOf(const std::vector<int>& list, int kind) {
  const auto it = std::find(list.begin(), list.end(), kind);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

void Store::Awake() {
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int result) { OnLevelEnd(result); });
  // The heap is cleared: every object goes back to the pool, the tray's with them.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::InItEmojiObj, this, [this](engine::Component*) {
    // Stopped before the lists are emptied, or a merge waiting in TweenRemove would wake up and
    // move objects that were already given back.
    StopAllCoroutines();
    // Loops over a copy because ReleaseStrike erases from strikes_.
    for (const auto& s : std::vector<engine::WeakRef<engine::GameObject>>(strikes_)) ReleaseStrike(s.get());
    EemojiList.clear();
    duplicates.clear();
    merging_.clear();
    vanishing_.clear();
    ClickIndex = 0;
  });
}

int Store::Capacity() const {
  const GameManager* gm = GameManager::Instance();
  return kBaseCapacity + (gm && gm->model_1_ReadyStartProGame.ReadyGird8Num == 1 ? 1 : 0);
}

glm::vec3 Store::SlotPosition(int index) const {
  return tray_order::SlotPosition(storebox, index, transform().position());
}

// Placement comes before counting, so a pick that both fills the tray and takes the last target
// reaches DecideLevel through TrayFull first. ClickIndex is raised before the tutorial step, which
// therefore sees 1 for the first pick.
void Store::HandleClick(Emoji* emoji) {
  if (!emoji) return;
  PlaceObjectInBox(emoji);
  CheckInGameScene(emoji);
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::ReshOrderImgUI, this, emoji->emojiID);
  ClickIndex += 1;
  if (SaveData::Instance().CurLevelID == 1) TutorialStep();
}

void Store::PlaceObjectInBox(Emoji* obj) {
  tray_order::Insert(EemojiList, obj);
  duplicates = tray_order::Triples(EemojiList);

  // These items leave the list again at once, so they take part in neither the merge nor the
  // full-tray check.
  if (obj->IsCollectItem || obj->IsProSkillItem) {
    ClickCollevtItem(obj);
    return;
  }
  if (duplicates.empty()) {
    ReshQue(obj, [this] { MoveClickPre(nullptr); });
    // With a capacity of 7, the sixth object brings the warning and the seventh ends the level's
    // play. The size is read after the insert, so the new object is included.
    const int n = static_cast<int>(EemojiList.size());
    if (n == Capacity() - 1) LowSpace();
    if (n >= Capacity()) TrayFull();
    return;
  }
  firstObject = duplicates[0];
  midObject = duplicates[1];
  thirdObject = duplicates[2];
  // Local copies, because the next triple overwrites the three members while this merge may still
  // be running.
  Emoji* mid = midObject;
  Emoji* first = firstObject;
  Emoji* third = thirdObject;
  for (Emoji* o : {first, mid, third}) merging_.push_back(o);
  // Called while the three are still listed, so each gets its BoxIndex and a flight to its slot.
  // The erase below then frees their places for the next pick without waiting for the animation.
  MoveClickPre(nullptr);
  StartCoroutine(TweenRemove(mid, first, third));
  std::erase_if(EemojiList, [&](Emoji* o) { return o == first || o == mid || o == third; });
}

// Flies a new object into the tray. If FirstOfKind finds index k, the target is slot k + 1 and
// `action` runs on landing, to move the others aside. Otherwise the target is the last slot (index
// 4 for five objects) and `action` is not called.
void Store::ReshQue(Emoji* newobj, std::function<void()> action) {
  const float d = duration;
  engine::Transform& t = newobj->transform();
  engine::Tweens::Scale(t, newobj->InitClickSize, d);
  engine::Tweens::RotateLocal(t, kTrayTurn, d);
  if (const int k = tray_order::FirstOfKind(EemojiList, newobj); k >= 0) {
    AddCurI = k;
    tween1 = engine::Tweens::Move(t, SlotPosition(k + 1), d)
                 .SetEase(engine::Ease::InOutQuad)
                 .OnComplete([newobj, action = std::move(action)] {
                   newobj->IsaNIM = true;
                   if (action) action();
                 });
    return;
  }
  tween2 = engine::Tweens::Move(t, SlotPosition(static_cast<int>(EemojiList.size()) - 1), d)
               .SetEase(engine::Ease::InOutQuad)
               .OnComplete([newobj] { newobj->IsaNIM = true; });
  // Kept on the object so that MoveClickPre can end this flight early when the layout changes
  // before it lands.
  newobj->IsMoveTween = tween2;
}

// Sends each listed object to the slot of its index and renews its BoxIndex; it is needed after
// each change to the list that shifts objects. `action` runs as soon as the moves are started, not
// when they end.
void Store::MoveClickPre(std::function<void()> action) {
  const float d = duration;
  for (std::size_t i = 0; i < EemojiList.size(); ++i) {
    Emoji* o = EemojiList[i];
    o->BoxIndex = static_cast<int>(i);
    // The stored flight is ended before a new move begins, so the two do not pull at the same
    // transform.
    engine::Tween flight = o->IsMoveTween;
    o->IsMoveTween = engine::Tween{};
    flight.Complete();
    if (o->transform().localScale() != o->InitClickSize) {
      engine::Tweens::Scale(o->transform(), o->InitClickSize, d);
      engine::Tweens::RotateLocal(o->transform(), kTrayTurn, d);
    }
    const glm::vec3 slot = SlotPosition(static_cast<int>(i));
    // An object that has landed only slides sideways; one still on its way needs the full move,
    // and counts as landed once that completes.
    if (o->IsaNIM) {
      o->IsMoveTween = engine::Tweens::MoveAxis(o->transform(), 0, slot.x, d);
    } else {
      o->IsMoveTween = engine::Tweens::Move(o->transform(), slot, d).OnComplete([o] { o->IsaNIM = true; });
    }
  }
  if (action) action();
}

// Plays a merge. With d = 0.15 s, the three fly to their slots until 0.15; the outer two then
// spread by 0.7 for 0.075 s and turn towards the middle one until they are released at 0.30. The
// middle one shrinks in two steps of 0.2 s and goes last.
engine::Routine Store::TweenRemove(Emoji* mid, Emoji* first, Emoji* third) {
  const float d = duration;
  // State -2 marks an object as on its way out: undo, lightning and the restart of the spin pass
  // over it.
  for (Emoji* o : {first, mid, third}) o->EmojiState = -2;
  co_await engine::WaitSeconds{d};
  auto gather = [d, mid](Emoji* o, float dx) {
    engine::Transform* t = &o->transform();
    engine::Tweens::MoveAxis(*t, 0, t->position().x + dx, d / 2).OnComplete([t, mid, d] {
      engine::Tweens::Move(*t, mid->transform().position(), d);
    });
  };
  gather(first, -kSpreadX);
  gather(third, kSpreadX);
  co_await engine::WaitSeconds{d};
  FinishMerge(first);
  FinishMerge(third);
  // The middle object is no longer in the list, so this is still the slot where the merge took
  // place, even if the tray has closed up since.
  const int box = mid->BoxIndex;
  engine::Tweens::Scale(mid->transform(), kMergePeak * mid->InitClickSize.x, kShrinkTime)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([this, mid, box] {
        engine::Tweens::Scale(mid->transform(), 0.0f, kShrinkTime)
            .SetEase(engine::Ease::InOutQuad)
            .OnComplete([this, mid, box] {
              AudioManagerRangeMerge();
              if (box >= 0 && box < static_cast<int>(storebox.size()))
                Flourish(storebox[static_cast<std::size_t>(box)], "ef_slake");
              FinishMerge(mid);
            });
      });
  // Closes the gap while the middle object is still shrinking.
  MoveClickPre(nullptr);
}

// Reached from the routine, from the last tween and from OnLevelEnd. Being listed in merging_ is
// the right to release: the first call removes the entry, and a later one finds nothing, so the
// object is not given back twice.
void Store::FinishMerge(Emoji* o) {
  const auto it = std::find(merging_.begin(), merging_.end(), o);
  if (it == merging_.end()) return;
  merging_.erase(it);
  o->oTween = engine::Tween{};
  engine::Tweens::Kill(&o->transform());
  if (o->gameObject().activeSelf()) PoolManager::Instance().Release(&o->gameObject());
}

void Store::Flourish(engine::Transform* slot, const char* effect) {
  if (engine::Transform* t = slot ? slot->Find(effect) : nullptr)
    if (auto* p = t->gameObject().GetComponent<engine::ParticleSystem>()) p->Play(true);
}

void Store::ClickCollevtItem(Emoji* item) {
  // Taken before the erase: with four objects listed, the item flies to slot 3, which is the first
  // free one once it has left the list.
  const int i = static_cast<int>(EemojiList.size()) - 1;
  std::erase(EemojiList, item);
  const float d = duration;
  engine::Transform& t = item->transform();
  vanishing_.push_back(item);
  engine::Tweens::Scale(t, item->InitClickSize, d);
  engine::Tweens::RotateLocal(t, kTrayTurn, d);
  engine::Transform* slot =
      i >= 0 && i < static_cast<int>(storebox.size()) ? storebox[static_cast<std::size_t>(i)] : nullptr;
  engine::Tweens::Move(t, SlotPosition(i), d).OnComplete([this, item, slot] {
    engine::Tweens::Scale(item->transform(), kMergePeak * item->InitClickSize.x, kShrinkTime)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([this, item, slot] {
          engine::Tweens::Scale(item->transform(), 0.0f, kShrinkTime)
              .SetEase(engine::Ease::InOutQuad)
              .OnComplete([this, item, slot] {
                AudioManagerRangeMerge();
                Flourish(slot, "ef_teshu");
                // Dropped from vanishing_ before the release, so that OnLevelEnd does not return
                // the item a second time.
                std::erase(vanishing_, item);
                PoolManager::Instance().Release(&item->gameObject());
              });
        });
  });
}

// Lowers the remaining count of a kind by `delta`, looking among the targets first and the fillers
// second. A pick passes 1 (3 left becomes 2) and an undo passes -1 (2 becomes 3 again). Kinds in
// neither list change nothing.
void Store::CountTaken(int kind, int delta) {
  GamePlayController* c = GamePlayController::instance.get();
  if (!c) return;
  if (const int j = IndexOf(c->SortidList, kind); j >= 0 && j < static_cast<int>(c->SortCurNum.size())) {
    c->SortCurNum[static_cast<std::size_t>(j)] -= delta;
    return;
  }
  if (const int j = IndexOf(c->OtheridList, kind); j >= 0 && j < static_cast<int>(c->OtherCurNum.size()))
    c->OtherCurNum[static_cast<std::size_t>(j)] -= delta;
}

void Store::CheckInGameScene(Emoji* clickedObject) {
  GamePlayController* c = GamePlayController::instance.get();
  if (!c) return;
  CountTaken(clickedObject->emojiID, 1);
  // Only a target can finish the level, so fillers stop here, after they have been counted.
  if (IndexOf(c->SortidList, clickedObject->emojiID) < 0) return;
  c->allZeros = std::all_of(c->SortCurNum.begin(), c->SortCurNum.end(), [](int n) { return n <= 0; });
  if (!c->allZeros) return;
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->DecideLevel()) return;
  // The win waits one second as a coroutine of this tray, so clearing the heap in the meantime
  // cancels it.
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this] { EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 1); },
      kDecisionDelay));
}

void Store::LowSpace() {
  AudioManager::Instance().PlaySound(MusicName::lowSpace);
  engine::GameObject* tip = Capacity() > kBaseCapacity ? tip8 : tip7;
  if (!tip) return;
  // The tip grows for 0.35 s, stays for 1 s and shrinks for 0.35 s, about 1.7 s in all.
  engine::Tweens::Scale(tip->transform(), 1.0f, kTipTime).OnComplete([this, tip] {
    StartCoroutine(
        DelayToInvoke::DelayToInvokeDo([tip] { engine::Tweens::Scale(tip->transform(), 0.0f, kTipTime); }, kTipHold));
  });
}

void Store::TrayFull() {
  GameManager* gm = GameManager::Instance();
  // The warning sound and the revive panel follow only if DecideLevel agrees; without a
  // GameManager they follow regardless.
  if (gm && !gm->DecideLevel()) return;
  AudioManager::Instance().PlaySound(MusicName::noSpace);
  if (gm && gm->gameSceneUI) gm->gameSceneUI->RememberPauseTime();
  // As in the other mode, a full tray offers a revive; declining it loses the level.
  StartCoroutine(
      DelayToInvoke::DelayToInvokeDo([] { UIManager::Instance().ShowPanel(UIType::REVIVE, true); }, kDecisionDelay));
}

void Store::AllEmojiIniteRoteAnim() {
  for (Emoji* o : EemojiList)
    if (o->EmojiState != -2) o->InitObjRotate();
}

void Store::AudioManagerRangeMerge() {
  AudioManager::Instance().PlaySound("merge" + std::to_string(engine::Random::Range(1, 4)));
}

// The pick at hand is already counted: the first passes 3, the second 4, and the third takes the
// other call.
void Store::TutorialStep() {
  GameManager* gm = GameManager::Instance();
  CreateEmoji_Model_1* spawner = gm ? gm->createEmoji_Model_1 : nullptr;
  // Three objects are free at the start; each of the first picks frees one more, the third all.
  if (spawner && ClickIndex <= 2) spawner->TurSpecialProcessing(ClickIndex + 2);
  if (spawner && ClickIndex == 3) spawner->TurSpecialProcessing_2();
  if (LevelHud* hud = gm ? gm->gameSceneUI : nullptr) hud->TutorialPick(ClickIndex);
}

void Store::OnLevelEnd(int result) {
  // Only this tray's movements stop: running merges, vanishing items and strikes finish at once.
  StopAllCoroutines();
  // The timers that would have released the strikes were stopped with the coroutines, so it is
  // done here by hand.
  for (const auto& s : std::vector<engine::WeakRef<engine::GameObject>>(strikes_)) ReleaseStrike(s.get());
  for (Emoji* o : std::vector<Emoji*>(merging_)) FinishMerge(o);
  for (Emoji* o : std::vector<Emoji*>(vanishing_)) {
    engine::Tweens::Kill(&o->transform());
    PoolManager::Instance().Release(&o->gameObject());
  }
  vanishing_.clear();
  // Objects resting in the tray only lose their tweens here; they return to the pool when the heap
  // is cleared.
  for (Emoji* o : EemojiList) {
    engine::Tweens::Kill(&o->transform());
    o->oTween = engine::Tween{};
    o->IsMoveTween = engine::Tween{};
  }
  tween1.Kill();
  tween2.Kill();
  for (engine::GameObject* tip : {tip7, tip8})
    if (tip) {
      engine::Tweens::Kill(&tip->transform());
      tip->transform().SetLocalScale(glm::vec3(0.0f));
    }
  EemojiList.clear();
  duplicates.clear();
  ClickIndex = 0;
  if (GameManager* gm = GameManager::Instance(); gm && gm->createEmoji_Model_1)
    gm->createEmoji_Model_1->ObjCreateIndex.clear();
  // 1 is a win and 0 a loss, which also resets the Royal Rush level; other results only tidy the
  // tray.
  if (result == 1) AudioManager::Instance().PlaySound(MusicName::win);
  if (result == 0) {
    AudioManager::Instance().PlaySound(MusicName::fail);
    SaveData::Instance().CurRoyalRushLevel = 0;
  }
}
