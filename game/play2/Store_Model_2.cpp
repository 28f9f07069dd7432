/*
 * Holds the picked objects in tray order, flies them to their slots, merges triples and detects a
 * won level or a full tray. A pick enters through HandleClick, which places it in EemojiList,
 * lowers its kind's count in the controller and only then acts on a full tray. A triple leaves
 * EemojiList at once but stays in merging_ until its animation or the level's end hands its
 * objects to the pool. Last_emoji_Model_2 keeps the order of picks for Skill_Back. On OverGame,
 * OnLevelEnd stops routines and tweens before initData clears the lists.
 */
#include "game/play2/Store_Model_2.h"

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
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/TrayOrder.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"

void Store_Model_2::Awake() {
  // A win posts this same event from CheckInGameScene, so the tray cleans up after its own
  // announcement as well as after a lost level.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int result) { OnLevelEnd(result); });
}

int Store_Model_2::Capacity() const {
  const GameManager* gm = GameManager::Instance();
  return kBaseCapacity + (gm ? gm->model_2_ReadyStartProGame.ReadyGird8Num : 0);
}

glm::vec3 Store_Model_2::SlotPosition(int index) const {
  return tray_order::SlotPosition(storebox, index, transform().position());
}

void Store_Model_2::HandleClick(Emoji_Model_2* emoji) {
  if (!emoji) return;
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  Last_emoji_Model_2.push_back(emoji);
  const bool full = PlaceObjectInBox(emoji);
  if (controller)
    for (KuangAtt* frame : controller->kuangAtts) frame->AnlyStep();
  EventManager<GameSceneEvent, Emoji_Model_2*>::PostNotification(GameSceneEvent::ReshGameSceneEmojiModel2, this, emoji);
  // The counter may have been refreshed before this object's coat was counted.
  if (gm && gm->gameSceneUI_Model_2) gm->gameSceneUI_Model_2->ReshLevelCollectUI_Model2();
  if (emoji->kuangAtt && emoji->kuangAtt->CurRemainUnitNum == 0) RemoveEmptiedFrame(emoji);
  CheckInGameScene(emoji);
  // Checked after the count: the pick that takes the level's last object wins, full or not.
  if (full) TrayFull();
  // Raised before the tutorial step, so the first pick after initData is step 1, not 0.
  ClickIndex += 1;
  if (SaveData::Instance().CurLevelID == 1) TutorialStep();
}

void Store_Model_2::RemoveEmptiedFrame(Emoji_Model_2* emoji) {
  emoji->kuangAtt->AnimDestoryKuang();
  EveryKuangAttDownCheck();
}

// Returns true only when no triple formed and the list has reached Capacity(). With a capacity of
// 7, a seventh object that completes a triple leaves four in the list and returns false.
bool Store_Model_2::PlaceObjectInBox(Emoji_Model_2* obj) {
  tray_order::Insert(EemojiList, obj);
  duplicates = tray_order::Triples(EemojiList);

  if (duplicates.empty()) {
    ReshQue(obj, [this] { MoveClickPre(nullptr); });
    return static_cast<int>(EemojiList.size()) >= Capacity();
  }

  firstObject = duplicates[0];
  midObject = duplicates[1];
  thirdObject = duplicates[2];
  // Marked at once, before any animation, because the three may still be the latest picks and
  // Skill_Back refuses an object with this flag.
  for (Emoji_Model_2* o : {firstObject, midObject, thirdObject}) o->IsDestory = true;
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::Model_2_ReshImgMatch3, this, midObject->emojiID);
  Emoji_Model_2* mid = midObject;
  Emoji_Model_2* first = firstObject;
  Emoji_Model_2* third = thirdObject;
  // Has to run before the erase below: the three are still in EemojiList here, so the new object
  // also gets its slot and its flight. Erased first, it would never fly to the tray before
  // merging.
  MoveClickPre([this, mid, first, third] { RemoveAnim(mid, first, third); });
  std::erase_if(EemojiList, [this](Emoji_Model_2* o) {
    return std::find(duplicates.begin(), duplicates.end(), o) != duplicates.end();
  });
  return false;
}

void Store_Model_2::ReshQue(Emoji_Model_2* newobj, std::function<void()> action) {
  const float d = duration;
  engine::Transform& t = newobj->transform();
  engine::Tweens::Scale(t, newobj->InitClickSize, d);
  // A kind already in the tray sends the new object to the slot after k, so k = 2 gives slot 3,
  // and action runs on arrival to realign the row. Otherwise the target is the last slot, slot 4
  // for five objects, and action is not run.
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
  // Kept on the object so that a MoveClickPre during the flight can complete it and start a new
  // one from there.
  newobj->IsMoveTween = tween2;
}

// Sends each object in EemojiList to the slot of its current index and renews BoxIndex, so call it
// after a change to the list. Flights under way are completed first, which keeps two moves from
// pulling at one transform.
void Store_Model_2::MoveClickPre(std::function<void()> action) {
  const float d = duration;
  for (std::size_t i = 0; i < EemojiList.size(); ++i) {
    Emoji_Model_2* o = EemojiList[i];
    o->BoxIndex = static_cast<int>(i);
    engine::Tween flight = o->IsMoveTween;
    o->IsMoveTween = engine::Tween{};
    flight.Complete();  // a finished one does nothing
    if (o->transform().localScale() != o->InitClickSize) engine::Tweens::Scale(o->transform(), o->InitClickSize, d);
    const bool arrived = o->IsaNIM;
    o->IsMoveTween =
        engine::Tweens::Move(o->transform(), SlotPosition(static_cast<int>(i)), d).OnComplete([o, arrived] {
          if (!arrived) o->IsaNIM = true;
        });
  }
  // Runs as soon as the flights have started, not when they land; TweenRemove therefore waits one
  // duration itself.
  if (action) action();
}

void Store_Model_2::RemoveAnim(Emoji_Model_2* mid, Emoji_Model_2* first, Emoji_Model_2* third) {
  // Registered before the routine starts, so OnLevelEnd can still find and release the three after
  // stopping it.
  for (Emoji_Model_2* o : {first, mid, third}) merging_.push_back(o);
  StartCoroutine(TweenRemove(mid, first, third));
}

// With d = 0.2 the three have 0.2 s to land, the outer two part until 0.3 s, then close in on the
// middle one. They are released at 0.4 s, before that 0.2 s move has ended, and FinishMerge kills
// the rest of it.
engine::Routine Store_Model_2::TweenRemove(Emoji_Model_2* mid, Emoji_Model_2* first, Emoji_Model_2* third) {
  const float d = duration;
  PoolManager& pool = PoolManager::Instance();
  for (Emoji_Model_2* o : {first, mid, third}) {
    o->EmojiState = -2;
    // Offered for reuse at once; the pool hands out only inactive instances, so it stays visible.
    pool.objectIdDict[o->gameObject().name()].push_back(&o->gameObject());
  }
  co_await engine::WaitSeconds{d};

  auto gather = [d, mid](Emoji_Model_2* o, float dx) {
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
  // The middle object outlasts the others: with a body it is released only after shrinking,
  // together with the sound and the effect. Without a body it goes back at once and neither is
  // played.
  if (engine::Transform* body = mid->Body()) {
    engine::Tweens::Scale(*body, glm::vec3(0.0f), kBodyShrinkTime)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([this, mid, body] {
          AudioManagerRangeMerge();
          StartCoroutine(ShowEfPartic(body->position()));
          FinishMerge(mid);
        });
  } else {
    FinishMerge(mid);
  }
  // The triple left EemojiList when it was found, but the remaining objects keep their old places
  // until a realignment like this one closes the gap.
  MoveClickPre(nullptr);
}

// Membership in merging_ is the guard against a double release: whichever of the animation and
// OnLevelEnd comes first removes the object, and a later call returns without touching it.
void Store_Model_2::FinishMerge(Emoji_Model_2* o) {
  const auto it = std::find(merging_.begin(), merging_.end(), o);
  if (it == merging_.end()) return;
  merging_.erase(it);
  if (o->oTween.IsActive()) o->oTween.Kill();
  o->oTween = engine::Tween{};
  // A parked instance must not go on moving towards the tray.
  engine::Tweens::Kill(&o->transform());
  PoolManager::Instance().Release(&o->gameObject(), false);
}

// Counts picks, not merges. SortCurNum runs parallel to SortidList, so a pick of the second kind
// turns {0, 1, 0} into {0, 0, 0} and wins while its merge may still be playing.
void Store_Model_2::CheckInGameScene(Emoji_Model_2* clickedObject) {
  GamePlayController* controller = GamePlayController::instance.get();
  if (!controller) return;
  const auto& ids = controller->SortidList;
  const auto it = std::find(ids.begin(), ids.end(), clickedObject->emojiID);
  if (it == ids.end()) return;
  const auto j = static_cast<std::size_t>(it - ids.begin());
  if (j >= controller->SortCurNum.size()) return;
  controller->SortCurNum[j] -= 1;
  controller->allZeros =
      std::all_of(controller->SortCurNum.begin(), controller->SortCurNum.end(), [](int n) { return n == 0; });
  if (!controller->allZeros) return;
  GameManager* gm = GameManager::Instance();
  // On false the win is not announced. HandleClick calls this method before TrayFull, so on a last
  // pick the win asks first.
  if (gm && !gm->DecideLevel()) return;
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this] { EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 1); }, kWinDelay));
}

// Does not end the level itself: no OverGame is posted here, only the revive screen is opened
// after a delay.
void Store_Model_2::TrayFull() {
  GameManager* gm = GameManager::Instance();
  if (gm && !gm->DecideLevel()) return;
  AudioManager::Instance().PlaySound(MusicName::noSpace);
  if (gm && gm->gameSceneUI_Model_2) gm->gameSceneUI_Model_2->RememberPauseTime();
  StartCoroutine(OverGameInvoke());
}

engine::Routine Store_Model_2::OverGameInvoke() {
  co_await engine::WaitSeconds{kReviveDelay};
  UIManager::Instance().ShowPanel(UIType::REVIVE, true);
}

void Store_Model_2::AudioManagerRangeMerge() {
  AudioManager::Instance().PlaySound("merge" + std::to_string(engine::Random::Range(1, 4)));
}

void Store_Model_2::TutorialStep() {
  GameManager* gm = GameManager::Instance();
  CreateEmoji* spawner = gm ? gm->createEmoji : nullptr;
  if (spawner && ClickIndex <= 2) spawner->TurSpecialProcessing(ClickIndex);
  if (spawner && ClickIndex == 3) spawner->TurSpecialProcessing_2();
  if (LevelHud* hud = gm ? gm->gameSceneUI_Model_2 : nullptr) hud->TutorialPick(ClickIndex);
}

void Store_Model_2::Skill_Back() {
  if (Last_emoji_Model_2.empty()) return;
  Emoji_Model_2* o = Last_emoji_Model_2.back();
  if (o->IsDestory) {
    spdlog::warn("the last pick ({}) is merging; nothing to undo", o->emojiID);
    return;
  }
  Last_emoji_Model_2.pop_back();
  std::erase(EemojiList, o);
  o->EmojiState = -1;
  o->Skill_Back2_Remove();
  // Reverses the decrement of CheckInGameScene: a count of 5 became 4 with the pick and is 5
  // again. Left at 4, the counts would reach zero with an object still in its frame.
  if (GamePlayController* controller = GamePlayController::instance.get()) {
    const auto& ids = controller->SortidList;
    const auto it = std::find(ids.begin(), ids.end(), o->emojiID);
    const auto j = static_cast<std::size_t>(it - ids.begin());
    if (it != ids.end() && j < controller->SortCurNum.size()) controller->SortCurNum[j] += 1;
  }
  MoveClickPre(nullptr);
}

void Store_Model_2::EveryKuangSetarray() { kuangStack.EveryKuangSetarray(); }
void Store_Model_2::EveryKuangAttDownCheck() { kuangStack.EveryKuangAttDownCheck(); }

void Store_Model_2::initData() {
  EemojiList.clear();
  duplicates.clear();
  Last_emoji_Model_2.clear();
  ClickIndex = 0;
  if (GameManager* gm = GameManager::Instance(); gm && gm->createEmoji) {
    gm->createEmoji->ObjCreateIndex_Model2.clear();
  }
}

void Store_Model_2::OnLevelEnd(int result) {
  // Nothing the finished level started may act later: its delayed calls and routines stop, the
  // merges end at once (their objects are already offered for reuse) and the effects go back.
  StopAllCoroutines();
  // Walks a copy, since FinishMerge erases from merging_ and would invalidate the loop's
  // iterators.
  for (Emoji_Model_2* o : std::vector<Emoji_Model_2*>(merging_)) FinishMerge(o);
  for (const auto& effect : std::vector<engine::WeakRef<engine::GameObject>>(effects_)) ReleaseEffect(effect.get());
  effects_.clear();
  // The level's flights, spins and merge shrinks; panels opening or closing keep their tweens.
  for (Emoji_Model_2* o : Last_emoji_Model_2) {
    engine::Tweens::Kill(&o->transform());
    if (engine::Transform* body = o->Body()) engine::Tweens::Kill(body);
    o->oTween = engine::Tween{};
    o->IsMoveTween = engine::Tween{};
  }
  tween1.Kill();
  tween2.Kill();
  ReleaseLightning();
  // Must come after the tween loop above, which finds its objects through Last_emoji_Model_2; this
  // call empties that list.
  initData();
  // 1 is the value CheckInGameScene posts for a win; any other result plays the fail sound and
  // resets CurRoyalRushLevel.
  if (result != 1) {
    AudioManager::Instance().PlaySound(MusicName::fail);
    SaveData::Instance().CurRoyalRushLevel = 0;
  }
}
