/*
 * Builds the heap of a level in two stages. FixCreate() takes objects from the pool, parks them
 * and lists them in ObjCreateIndex; GuanDaoCrete() then queues a shuffled copy, which Drop()
 * empties batch by batch before OpenLevel() hands over to the player or to a guide. ObjCreateIndex
 * keeps the order of creation, on which the tutorial's indexes rest. ClearHeap() and the OverGame
 * event both stop a drop under way, and then the level is not opened by it.
 */
#include "game/play/CreateEmoji_Model_1.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/PoolManager.h"
#include "game/core/Utility.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/PrefabSetting.h"

namespace {

constexpr long kDropVibrateMs = 45;
const glm::vec3 kTutorialTilt{60.0f, 0.0f, 0.0f};

}  // namespace

void CreateEmoji_Model_1::Awake() {
  // Only the routine and the tutorial counter are reset here; the objects stay listed until
  // ClearHeap().
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this, [this](engine::Component*, int) {
    StopAllCoroutines();
    dropping_ = false;
    turposchild = 0;
  });
}

bool CreateEmoji_Model_1::IsTooCloseToOtherObjects(const glm::vec3& world) const {
  return !engine::Physics::OverlapSphere(world, minDistance).empty();
}

glm::vec3 CreateEmoji_Model_1::GetRandomPosition() const {
  glm::vec3 best{0.0f};
  // Below any real distance, so the first crowded draw is kept as a fallback whatever its room.
  float bestRoom = -1.0f;
  for (int draw = 0; draw < kMaxStagingDraws; ++draw) {
    const glm::vec3 p{engine::Random::Range(kStagingMin.x, kStagingMax.x),
                      engine::Random::Range(kStagingMin.y, kStagingMax.y),
                      engine::Random::Range(kStagingMin.z, kStagingMax.z)};
    // The overlap test and the distances need world coordinates, but the spot returned stays
    // local, as FixCreate() sets it as a local position.
    const glm::vec3 world = CreatePlace ? CreatePlace->TransformPoint(p) : p;
    if (!IsTooCloseToOtherObjects(world)) return p;
    // The room of a draw is the distance from it to the nearest created object, centre to centre.
    // Of two crowded draws with 0.4 and 0.7 of room, the second is kept.
    float room = std::numeric_limits<float>::max();
    for (const Emoji* o : ObjCreateIndex) room = std::min(room, glm::distance(o->transform().position(), world));
    if (room > bestRoom) bestRoom = room, best = p;
  }
  spdlog::info("staging: no free spot in {} draws; taking one with {:.2f} of room", kMaxStagingDraws, bestRoom);
  return best;
}

glm::vec3 CreateEmoji_Model_1::GetRandomRatation() {
  return {static_cast<float>(engine::Random::Range(0, 45)), static_cast<float>(engine::Random::Range(0, 45)),
          static_cast<float>(engine::Random::Range(0, 45))};
}

int CreateEmoji_Model_1::FixCreate(int emojiid, int Size) {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm || !gm->prefabSetting) return 0;
  const bool tutorial = SaveData::Instance().CurLevelID == 1;
  int made = 0;
  for (int i = 0; i < Size; ++i) {
    // turposchild runs on from one call to the next, so the kinds share the spots in turn: three
    // objects of the first kind take spots 0 to 2 and the next kind begins at 3.
    if (tutorial && (!turpos || turposchild >= static_cast<int>(turpos->children().size()))) {
      spdlog::error("level 1 has more objects than tutorial spots; {} of kind {} left out", Size - i, emojiid);
      break;
    }
    engine::GameObject* go = gm->prefabSetting->GetEmojiByID(emojiid);
    Emoji* emoji = go ? go->GetComponent<Emoji>() : nullptr;
    if (!emoji) {
      // An object without an Emoji component is of no use to the heap, so it goes back to the
      // pool, and the rest of this kind is given up.
      if (go) PoolManager::Instance().Release(go);
      break;  // logged by the registry
    }
    engine::RigidBody* body = emoji->Body();
    // Staged and tutorial objects wait where they are put.
    if (body) body->SetKinematic(true);
    if (tutorial) {
      go->transform().SetParent(&transform(), false);
      go->transform().SetLocalPosition(turpos->children()[static_cast<std::size_t>(turposchild)]->localPosition());
      turposchild += 1;
      go->transform().SetLocalEulerAngles(kTutorialTilt);
      // DragAndInteract picks only objects with the pickable tag, so a tutorial object cannot be
      // chosen until TurSpecialProcessing() or TurSpecialProcessing_2() changes its tag.
      go->SetTag(Emoji::kParkedTag);
      emoji->SetInHeap(true);
    } else {
      go->transform().SetParent(CreatePlace ? CreatePlace : &transform(), false);
      go->transform().SetLocalPosition(GetRandomPosition());
      go->transform().SetLocalEulerAngles(GetRandomRatation());
      go->SetTag(Emoji::kPickableTag);
      // A staged object is not in the heap yet: the fan and the bounds watch must leave it alone
      // until Drop() releases it.
      emoji->SetInHeap(false);
    }
    if (controller) controller->AddNumDic(emojiid, emoji);
    ObjCreateIndex.push_back(emoji);
    ++made;
  }
  return made;
}

void CreateEmoji_Model_1::GuanDaoCrete() {
  // The shuffle works on a copy, since TurSpecialProcessing() looks objects up by their place in
  // ObjCreateIndex.
  emojis = ObjCreateIndex;
  GamePlayController::ShuffleList(emojis);
  emojiQueue.assign(emojis.begin(), emojis.end());
  dropping_ = true;
  StartCoroutine(Drop());
}

// With the default values it waits 1.5 seconds, then drops three objects every 0.025 seconds: 100
// objects make 34 batches, the last holding one, in about 0.85 seconds. An empty queue skips
// straight to the opening.
engine::Routine CreateEmoji_Model_1::Drop() {
  viracontinue = 0.0f;
  co_await engine::WaitSeconds{asadassd};
  while (!emojiQueue.empty()) {
    viracontinue += 1.0f;
    const int batch = static_cast<int>(viracontinue);
    // viracontinue counts batches from 1, so the sound comes with batches 3, 6, 9 and the
    // vibration with 2, 4, 6.
    if (batch % 3 == 0) AudioManager::Instance().PlaySound(MusicName::start);
    if (batch % 2 == 0) Utility::Vibrate(kDropVibrateMs);
    const glm::vec3 from = TrunOutPoint ? TrunOutPoint->position() : transform().position();
    for (int i = 0; i < sdsd && !emojiQueue.empty(); ++i) {
      Emoji* o = emojiQueue.front();
      emojiQueue.pop_front();
      const float r = engine::Random::Range(-kDropSpread, kDropSpread);
      o->transform().SetParent(&transform(), true);
      // One random number serves all three axes, and its height is never negative: -1.5 gives an
      // offset of (-1.5, 1.5, -1.5). Objects therefore start at or above the outlet, spread along
      // two slanting lines.
      o->transform().SetPosition(from + glm::vec3(r, std::abs(r), r));
      o->initdata();  // solid and dynamic before its push
      // initdata() does not touch the heap flag, so it has to be set here for the fan and the
      // bounds watch to take the object in.
      o->SetInHeap(true);
      o->AddForceDown();
    }
    co_await engine::WaitSeconds{asd};
  }
  // From here on Emoji::Update() watches the bounds of the objects in the heap; the level itself
  // opens only after the further wait.
  GamePlayController::IsCreareComple = true;
  co_await engine::WaitSeconds{kOpenDelay};
  dropping_ = false;
  OpenLevel();
}

// Opens the level in one of two ways. A guide level whose key is not stored yet keeps picking
// locked and goes to the hud's guide, with no timer started here; any other case unlocks picking
// and starts the timer.
void CreateEmoji_Model_1::OpenLevel() {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm) return;
  gm->CanUseSkill = true;
  SaveData& save = SaveData::Instance();
  const int level = save.CurLevelID;
  LevelHud* hud = gm->gameSceneUI;
  const bool guide = SaveData::IsGuideLevel(level) && !engine::Prefs::HasKey(keys::LevelGuide(level));
  if (guide) {
    gm->CanClickGameEmoji = false;
    // Level 5 teaches the undo: one object is in the tray when the guide starts.
    if (level == 5 && controller && !controller->OtheridList.empty()) {
      const auto it = controller->NumEmojiDic.find(controller->OtheridList.front());
      if (it != controller->NumEmojiDic.end()) {
        // The first object of that kind that can still be clicked is picked by a direct call,
        // which does not look at CanClickGameEmoji, just set to false.
        const auto first = std::find_if(it->second.begin(), it->second.end(), [](Emoji* o) { return o->IsCanClick; });
        if (first != it->second.end()) (*first)->OnclickObj();
      }
    }
    if (hud) hud->GuideSkillEvent();
    return;
  }
  gm->CanClickGameEmoji = true;
  const auto* record = gm->jsonList ? gm->jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(level)) : nullptr;
  if (hud) {
    // Both the lookup and the entry it finds may be null; either way the timer is given 0.
    hud->InitializeTimer(record && *record ? (*record)->LevelTime : 0);
    hud->StartProSkill();
  }
}

void CreateEmoji_Model_1::TurSpecialProcessing(int clickindex) {
  if (SaveData::Instance().CurLevelID != 1) return;
  if (clickindex < 0 || clickindex >= static_cast<int>(ObjCreateIndex.size())) return;
  ObjCreateIndex[static_cast<std::size_t>(clickindex)]->gameObject().SetTag(Emoji::kPickableTag);
}

void CreateEmoji_Model_1::TurSpecialProcessing_2() {
  for (Emoji* o : ObjCreateIndex) o->gameObject().SetTag(Emoji::kPickableTag);
}

void CreateEmoji_Model_1::ClearHeap() {
  // Drop() has to end first, as it would go on moving objects that are on their way back to the
  // pool.
  StopAllCoroutines();
  dropping_ = false;
  emojiQueue.clear();
  turposchild = 0;
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItEmojiObj, this);
  // The pointers must not outlive the level here, since the pool may hand the same objects out
  // again for the next one.
  ObjCreateIndex.clear();
  emojis.clear();
}

// Goes through the controller's objects by kind, not through ObjCreateIndex; without a controller
// the result is empty.
std::vector<Emoji*> CreateEmoji_Model_1::InHeap() const {
  std::vector<Emoji*> out;
  const GamePlayController* controller = GamePlayController::instance.get();
  if (!controller) return out;
  for (const auto& [kind, list] : controller->NumEmojiDic)
    for (Emoji* o : list)
      if (o->InHeap() && o->gameObject().activeInHierarchy()) out.push_back(o);
  return out;
}
