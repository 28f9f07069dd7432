// The tray's side of the boosters: the magnet's intake, and the lightning's intake, flight to
// the three marks and departure on the carrier.
#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/core/PoolManager.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/Store_Model_2.h"

namespace {

constexpr float kLightExtra = 0.3f;  // added to the tray's flight time
constexpr float kSweepTime = 0.3f;
constexpr float kSweepBack = -15.0f;
constexpr float kSweepAway = 135.0f;
// Indexes 0 to 11 fill four rows over the three marks.
constexpr int kLastMarkedIndex = 11;
constexpr float kCarrierScale = 4.0f;
constexpr float kCarrierDepth = -20.0f;
// Where a fresh carrier starts, from its resting place: off to the left of the screen.
constexpr float kCarrierEntry = -60.0f;

void StepAllFrames() {
  if (GamePlayController* controller = GamePlayController::instance.get())
    for (KuangAtt* frame : controller->kuangAtts) frame->AnlyStep();
}

// Needs a real object: both callers return early on null.
void CollectGold(Emoji_Model_2* emoji) {
  emoji->ClickGoldItem();
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameSceneUI_Model_2) gm->gameSceneUI_Model_2->ReshLevelCollectUI_Model2();
}

}  // namespace

// The result of the placement is held back until the emptied frame is gone and the level check has
// run, so TrayFull acts on a finished pick.
void Store_Model_2::Skill_Citie_HandleClick_Model2(Emoji_Model_2* emoji) {
  if (!emoji) return;
  Last_emoji_Model_2.push_back(emoji);
  const bool full = PlaceObjectInBox(emoji);
  StepAllFrames();
  // No coat cracks for the magnet's picks; its own gold is collected directly.
  CollectGold(emoji);
  if (emoji->kuangAtt && emoji->kuangAtt->CurRemainUnitNum == 0) RemoveEmptiedFrame(emoji);
  CheckInGameScene(emoji);
  if (full) TrayFull();
}

// The object never enters the tray or the pick history, so this pick can't fill the tray and can't
// be undone. It joins lightRiders_ at once, although its flight starts a frame later, so that the
// carrier isn't released in between.
void Store_Model_2::Skill_Light_HandleClick_Model2(Emoji_Model_2* emoji, int index) {
  if (!emoji) return;
  StepAllFrames();
  lightRiders_.push_back(emoji);
  StartCoroutine(Skill_Anim(emoji, index));
  CollectGold(emoji);
  if (emoji->kuangAtt && emoji->kuangAtt->CurRemainUnitNum == 0) RemoveEmptiedFrame(emoji);
  CheckInGameScene(emoji);
}

// The frame step, the gold and the level check are left out here, since they belong to the pick
// that brought the object into the tray.
void Store_Model_2::Skill_Light_TakeFromTray(Emoji_Model_2* emoji, int index) {
  if (!emoji) return;
  std::erase(EemojiList, emoji);
  // Gone for good: the undo must not find it.
  std::erase(Last_emoji_Model_2, emoji);
  // Its flight into the slot and its spin end here; it was counted when it was picked.
  emoji->IsMoveTween = engine::Tween{};
  if (emoji->oTween.IsActive()) emoji->oTween.Kill();
  emoji->oTween = engine::Tween{};
  // Has to come before the new flight, which puts its own scale and move tweens on this same
  // transform.
  engine::Tweens::Kill(&emoji->transform());
  lightRiders_.push_back(emoji);
  StartCoroutine(Skill_Anim(emoji, index));
  // Runs after the erase, so it works on the tray without this object.
  MoveClickPre(nullptr);
}

// The one-frame wait lets the caller finish its bookkeeping before the flight begins.
engine::Routine Store_Model_2::Skill_Anim(Emoji_Model_2* emoji, int index) {
  co_await engine::NextFrame{};
  Skill_Light_Model2(emoji, nullptr, index);
}

// The remainder of index / 3 picks the mark and the quotient the row, each row 3 higher in y and
// 10 further in z. Index 7 gives mark 1, row 2: 6 up and 20 along z. It also turns the object for
// the two outer marks, while the middle one leaves its rotation alone. A bad index or missing mark
// gives the world origin and no turn.
glm::vec3 Store_Model_2::LightTarget(Emoji_Model_2& obj, int index) const {
  if (index < 0 || index > kLastMarkedIndex || Skill_LightBox_Model2.size() < 3) return glm::vec3(0.0f);
  const engine::GameObject* mark = Skill_LightBox_Model2[static_cast<std::size_t>(index % 3)];
  if (!mark) return glm::vec3(0.0f);
  const float k = static_cast<float>(index / 3);
  const float r = obj.transform().rotation().x;
  if (index % 3 == 0)
    obj.transform().SetEulerAngles({r, 180.0f, static_cast<float>(engine::Random::Range(10, 30))});
  else if (index % 3 == 2)
    obj.transform().SetEulerAngles({r, 180.0f, static_cast<float>(engine::Random::Range(-30, 10))});
  return mark->transform().position() + glm::vec3(0.0f, 3.0f * k, 10.0f * k);
}

// Each stage starts from the completion of the one before. With `duration` at 0.2 the flight to
// the mark takes 0.5 s, then come two sweeps of 0.3 s. A sweep adds to the x where it starts: from
// 4 back to -11, then away to 124. Only then is the object released, and `action` runs last.
void Store_Model_2::Skill_Light_Model2(Emoji_Model_2* newobj, std::function<void()> action, int index) {
  if (!newobj) return;
  const float t = duration + kLightExtra;
  engine::Transform* tr = &newobj->transform();
  engine::Tweens::Scale(*tr, newobj->InitClickSize, t);
  const glm::vec3 target = LightTarget(*newobj, index);
  auto sweep = [](engine::Transform* x, float by, std::function<void()> then) {
    engine::Tween tween = engine::Tweens::MoveAxis(*x, 0, x->position().x + by, kSweepTime);
    if (then) tween.OnComplete(std::move(then));
  };
  engine::Tweens::Move(*tr, target, t)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete([this, newobj, tr, index, sweep, action = std::move(action)] {
        // Read on arrival rather than at the start; without a carrier the object sweeps away by
        // itself.
        engine::Transform* carrier = CitiePar;
        if (carrier) tr->SetParent(carrier, true);
        sweep(tr, kSweepBack, [this, newobj, tr, sweep, action] {
          sweep(tr, kSweepAway, [this, newobj, action] {
            FinishLightFlight(newobj);
            if (action) action();
          });
        });
        // Only the flight with index 0 drives the carrier, so its riders don't each start a sweep
        // on it.
        if (index == 0 && carrier)
          sweep(carrier, kSweepBack, [carrier, sweep] { sweep(carrier, kSweepAway, nullptr); });
      });
}

// An object no longer in lightRiders_ is ignored, so a completion that arrives after
// ReleaseLightning can't release it twice.
void Store_Model_2::FinishLightFlight(Emoji_Model_2* obj) {
  const auto it = std::find(lightRiders_.begin(), lightRiders_.end(), obj);
  if (it == lightRiders_.end()) return;
  lightRiders_.erase(it);
  // Off the carrier first: a carrier going back must not take its riders along.
  obj->ReleasePool();
  ReleaseIdleCarrier();
}

// Does nothing while a rider is left, so the last one to finish frees the carrier. The references
// are cleared before the checks, so CitiePar becomes null even if the carrier was already
// destroyed.
void Store_Model_2::ReleaseIdleCarrier() {
  if (!lightRiders_.empty()) return;
  engine::GameObject* carrier = carrier_.get();
  carrier_ = engine::WeakRef<engine::GameObject>{};
  CitiePar = nullptr;
  if (!carrier || !carrier->activeSelf()) return;
  engine::Tweens::Kill(&carrier->transform());
  PoolManager::Instance().Release(carrier);
}

void Store_Model_2::ReleaseLightning() {
  // Loops over a copy, so a change to lightRiders_ during a release can't break the iteration.
  for (Emoji_Model_2* o : std::vector<Emoji_Model_2*>(lightRiders_))
    if (o->gameObject().activeSelf()) o->ReleasePool();
  // Must precede the next call, which returns early while the list has entries.
  lightRiders_.clear();
  ReleaseIdleCarrier();
}

void Store_Model_2::Skill_CreateCITIE() {
  GameManager* gm = GameManager::Instance();
  const PrefabSetting* templates = gm ? gm->prefabSetting : nullptr;
  if (!templates || !templates->Skill_Light_Model2) {
    spdlog::warn("lightning: the scene has no carrier template");
    return;
  }
  // One carrier at a time: flights that start while it is out ride the same one.
  if (carrier_ && carrier_->activeSelf()) return;
  engine::GameObject* carrier = PoolManager::Instance().Get(*templates->Skill_Light_Model2);
  if (!carrier) return;
  carrier_ = carrier;
  CitiePar = &carrier->transform();
  engine::Transform& t = carrier->transform();
  if (gm->EmojiObjStaging) t.SetParent(gm->EmojiObjStaging, false);
  t.SetLocalScale(glm::vec3(kCarrierScale));
  // The tray's own position stands in when the middle mark is missing.
  glm::vec3 rest = transform().position();
  if (Skill_LightBox_Model2.size() >= 2 && Skill_LightBox_Model2[1])
    rest = Skill_LightBox_Model2[1]->transform().position();
  rest.z += kCarrierDepth;
  // With the middle mark at (0, 5, 0) the carrier rests at (0, 5, -20) and starts at (-60, 5,
  // -20).
  t.SetPosition(rest + glm::vec3(kCarrierEntry, 0.0f, 0.0f));
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The same time as an object's flight to its mark, so both arrive nearly together.
  const float d = duration + kLightExtra;
  engine::Tweens::Move(t, rest, d).SetEase(engine::Ease::InOutQuad);
  engine::Tweens::RotateLocal(t, glm::vec3(80.0f, 0.0f, 0.0f), d).SetEase(engine::Ease::InOutQuad);
}
