/*
 * Carries one object through its life: dropped into the heap, lit under the finger, picked for the
 * tray, perhaps sent back by undo, and at last released to the pool. inHeap_ decides whether the
 * fan and the bounds watch act on it, and IsCanClick whether it may be picked; the two are set
 * apart from each other. Tweens and physics both move the transform, so the body is made kinematic
 * before the flight to the tray and dynamic again only when a flight back has ended.
 */
#include "game/play/Emoji.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"
#include "game/core/Utility.h"
#include "game/data/SaveData.h"
#include "game/play/DragAndInteract.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/Store.h"

namespace {

constexpr float kDropSpeed = 20.0f;
constexpr float kFanLow = 70.0f, kFanHigh = 60.0f, kFanLowBelow = 5.0f;
constexpr float kFanMaxTilt = 70.0f;
constexpr float kFanEndAbove = 7.0f, kFanEndSpeed = 15.0f;
constexpr float kCeiling = 20.0f, kCeilingPush = 30.0f;
constexpr float kFloorLimit = -1.0f, kSideLimit = 10.0f;
constexpr float kFixedPosHold = 2.0f;
const glm::vec3 kTrayTilt{45.0f, 0.0f, 0.0f};

}  // namespace

// Larger meshes get smaller scales: an edge of 2 gives 1.3 and an edge of 4 gives 1.0, with the
// floor of 0.3 reached at about 8.7.
float Emoji::PreSizeFor(float maxEdge) { return std::max(0.3f, (maxEdge - 2.0f) * -0.15f + 1.3f); }
// The same edges give 0.55 and 0.45 in the tray, and the floor of 0.15 is reached at 10.
float Emoji::ClickSizeFor(float maxEdge) { return std::max(0.15f, (maxEdge - 2.0f) * -0.05f + 0.55f); }

// Downward vectors are mirrored upward first, then the angle from straight up is measured. Beyond
// 70 degrees the heading is kept and the tilt set to 70: (1, 0, 0) lies at 90 degrees and becomes
// about (0.94, 0.34, 0). A vector of almost no length cannot be normalized and gives straight up.
glm::vec3 Emoji::FanDirection(glm::vec3 d) {
  if (glm::dot(d, d) < 1e-12f) return {0.0f, 1.0f, 0.0f};
  d = glm::normalize(d);
  d.y = std::abs(d.y);
  const float a = glm::degrees(std::acos(std::clamp(d.y, -1.0f, 1.0f)));
  if (a <= kFanMaxTilt) return d;
  const glm::vec2 flat{d.x, d.z};
  const glm::vec2 h = glm::length(flat) > 1e-6f ? glm::normalize(flat) : glm::vec2(1.0f, 0.0f);
  const float t = glm::radians(kFanMaxTilt);
  return {h.x * std::sin(t), std::cos(t), h.y * std::sin(t)};
}

engine::RigidBody* Emoji::Body() const { return gameObject().GetComponent<engine::RigidBody>(); }

void Emoji::Awake() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::InItEmojiObj, this, [this](engine::Component*) {
    // An object that is already switched off is skipped, so it is not released to the pool a
    // second time.
    if (gameObject().activeSelf()) ReleasePool();
  });
  EventManager<Skill>::AddListener(Skill::DaFengChe, this, [this](engine::Component*) { DaFengChe(); });
}

void Emoji::OnEnable() {
  if (resetOnEnable_) initdata();
  resetOnEnable_ = false;
}

// Only switching off the object itself calls for a reset. When a parent is hidden, activeSelf
// stays true, and the object keeps its state when the parent is shown again.
void Emoji::OnDisable() { resetOnEnable_ = !gameObject().activeSelf(); }

void Emoji::Start() {
  ComputeSizes();
  if (const DragAndInteract* picker = DragAndInteract::Instance(); picker && picker->Wall_T)
    wallTop_ = picker->Wall_T->transform().localPosition().z;
}

void Emoji::ComputeSizes() {
  if (sized_ || meshFilters.empty() || !meshFilters.front() || !meshFilters.front()->mesh) return;
  // The last line overwrites the scale read below, so a second run would take its own result for
  // the template's scale.
  sized_ = true;
  engine::MeshRenderer& main = *meshFilters.front();
  ModelBounds = main.mesh->bounds();
  const glm::vec3 edges = ModelBounds.size();
  MaxBounsPos = std::max({edges.x, edges.y, edges.z});
  InitPreSize = PreSizeFor(MaxBounsPos);
  const float f = ClickSizeFor(MaxBounsPos);
  const glm::vec3 scale = main.transform().localScale();
  const bool plain = scale == glm::vec3(1.0f) || scale == glm::vec3(1.3f);
  // A template scale other than 1 or 1.3 carries over to the tray in proportion: with an edge of
  // 2, a scale of 2.6 is twice InitPreSize, so the tray scale is 0.55 * 2 = 1.1.
  InitClickSize = glm::vec3(plain ? f : f * (scale.x / InitPreSize));
  main.transform().SetLocalScale(glm::vec3(InitPreSize));
}

void Emoji::StopTweens() {
  engine::Tweens::Kill(&transform());
  oTween = engine::Tween{};
  IsMoveTween = engine::Tween{};
}

void Emoji::initdata(std::function<void()> action) {
  IsOnceStart = IsForceDown = IsaNIM = IsChoose = IsFixedPos = false;
  IsCanClick = true;
  BoxIndex = -1;
  EmojiState = -1;
  // Running tweens must end before the scale and rotation are reset, or they would write over
  // them; an action may start new ones afterwards.
  StopTweens();
  SetMeshLayer(engine::kLayerObjects);
  transform().SetLocalScale(glm::vec3(1.0f));
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // With an action the colliders and the body stay as they are. ReturnToHeap() relies on this: a
  // picked object flies back as a kinematic trigger. The heap flag is not changed in either case.
  if (action) {
    action();
    return;
  }
  SetCollidersTrigger(false);
  if (engine::RigidBody* body = Body()) body->SetKinematic(false);
}

void Emoji::SetCollidersTrigger(bool trigger) {
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetTrigger(trigger);
}

void Emoji::SetMeshLayer(int layer) {
  for (engine::MeshRenderer* m : meshFilters)
    if (m) m->gameObject().SetLayer(layer);
}

void Emoji::LayerInLight() {
  if (IsChoose) return;
  engine::Tweens::Kill(&transform());
  IsChoose = true;
  engine::Tweens::Scale(transform(), kHighlightScale, kHighlightTime);
  SetMeshLayer(engine::kLayerHighlight);
}

void Emoji::LayerOutLight() {
  IsChoose = false;
  // This ends every tween on the transform, not just the highlight, so callers first make sure
  // that the object is not in flight.
  engine::Tweens::Kill(&transform());
  engine::Tweens::Scale(transform(), 1.0f, kHighlightTime);
  SetMeshLayer(engine::kLayerObjects);
}

// The flags change first, so that from here on the object counts as out of the heap and cannot be
// picked again. The body turns kinematic before the Store takes over, so that gravity and
// collisions do not disturb the flight.
void Emoji::OnclickObj() {
  GameManager* gm = GameManager::Instance();
  IsChoose = false;
  IsCanClick = false;
  inHeap_ = false;
  // The highlight's scale must not fight the flight.
  engine::Tweens::Kill(&transform());
  if (engine::RigidBody* body = Body()) body->SetKinematic(true);
  if (SaveData::Instance().vibrateValue) Utility::Vibrate(kVibrateMs);
  if (IsCollectItem && gm) {
    gm->model_1_GameProData.CollectItem += 1;
    if (gm->gameSceneUI) gm->gameSceneUI->PulseCollectCounter();
    if (EffectPar) EffectPar->Stop(true);
  }
  // Taken before the Store handles the object and may move it; undo flies back to exactly this
  // place and rotation.
  const glm::vec3 pos = transform().localPosition();
  const glm::vec3 rot = transform().localEulerAngles();
  if (gm && gm->Store) gm->Store->HandleClick(this);
  AfterClickPos = pos;
  AfterClickQua = rot;
  SetMeshLayer(engine::kLayerObjects);
  // As triggers the colliders no longer push the objects still in the heap.
  SetCollidersTrigger(true);
  if (emojiID == 2002) EventManager<Skill>::PostNotification(Skill::Skill_Light, this);
  if (emojiID == 2001) EventManager<Skill>::PostNotification(Skill::Skill_Clock, this);
}

void Emoji::AddForceDown() {
  engine::RigidBody* body = Body();
  if (!body) return;
  // Clearing the old speed makes the result exactly 20 downward; a velocity change does not depend
  // on the mass.
  body->SetVelocity(glm::vec3(0.0f));
  body->AddForce({0.0f, -kDropSpeed, 0.0f}, engine::ForceMode::VelocityChange);
}

void Emoji::DaFengChe() {
  // Objects in the tray (or on their way there or back) stay where they are.
  if (!inHeap_ || !gameObject().activeInHierarchy()) return;
  engine::RigidBody* body = Body();
  if (!body || body->isKinematic()) return;
  // Tells WatchBounds() to brake this object once it rises above kFanEndAbove.
  IsForceDown = true;
  glm::vec3 r{0.0f};
  // Draws from a cube until the point falls inside the unit ball, so that the cube's corners are
  // not favoured: (0.9, 0.9, 0.9) has a squared length of 2.43 and is drawn again. Points too near
  // the centre have no usable direction.
  do {
    r = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
  } while (glm::dot(r, r) > 1.0f || glm::dot(r, r) < 1e-6f);
  const glm::vec3 d = FanDirection(r);
  // Objects lying below a height of 5 get the stronger push of 70, those higher up 60.
  body->AddForce(d * (transform().localPosition().y < kFanLowBelow ? kFanLow : kFanHigh),
                 engine::ForceMode::VelocityChange);
}

void Emoji::ReturnToHeap() {
  StopTweens();
  const glm::vec3 pos = AfterClickPos;
  const glm::vec3 rot = AfterClickQua;
  // initdata() sets IsCanClick to true, so it is cleared only after this call. The heap flag stays
  // false during the flight, and Skill_Back_Init() restores both at its end, together with the
  // solid colliders and the dynamic body.
  initdata([this, pos, rot] {
    engine::Tweens::RotateLocal(transform(), rot, kBackTime);
    engine::Tweens::MoveLocal(transform(), pos, kBackTime).OnComplete([this] { Skill_Back_Init(); });
  });
  IsCanClick = false;  // not before it has landed
}

void Emoji::Skill_Back_Init() {
  SetCollidersTrigger(false);
  if (engine::RigidBody* body = Body()) body->SetKinematic(false);
  IsCanClick = true;
  inHeap_ = true;
}

void Emoji::Strike() {
  IsCanClick = false;
  inHeap_ = false;
  IsChoose = false;
  StopTweens();
}

void Emoji::AnimFly() {
  if (oTween.IsActive()) oTween.Kill();
  // One full turn about the object's own axis, repeated without end; linear easing keeps the speed
  // even where one turn meets the next.
  oTween = engine::Tweens::RotateLocal(transform(), glm::vec3(0.0f, 360.0f, 0.0f), kSpinTime,
                                       engine::RotateMode::LocalAxisAdd)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1);
}

void Emoji::InitObjRotate() {
  // The old spin is ended before the tilt is set, or it would go on writing the rotation.
  if (oTween.IsActive()) oTween.Kill();
  oTween = engine::Tween{};
  transform().SetLocalEulerAngles(kTrayTilt);
  AnimFly();
}

void Emoji::ReleasePool() {
  StopTweens();
  inHeap_ = false;
  PoolManager::Instance().Release(&gameObject());
}

void Emoji::Update() {
  // IsOnceStart lets this through once per reset, and an object being removed does not set it off.
  if (IsaNIM && !IsOnceStart && EmojiState != -2) {
    IsOnceStart = true;
    if (GameManager* gm = GameManager::Instance(); gm && gm->Store) gm->Store->AllEmojiIniteRoteAnim();
  }
  if (GamePlayController::IsCreareComple && inHeap_) WatchBounds();
}

void Emoji::WatchBounds() {
  engine::RigidBody* body = Body();
  if (!body || body->isKinematic()) return;
  const glm::vec3 p = transform().localPosition();
  // Ends the fan's push: above 7 the object loses its speed and is sent down at 15. Clearing the
  // flag makes this happen once per push.
  if (p.y > kFanEndAbove && IsForceDown) {
    body->SetVelocity(glm::vec3(0.0f));
    IsForceDown = false;
    body->AddForce({0.0f, -kFanEndSpeed, 0.0f}, engine::ForceMode::VelocityChange);
  }
  // Repeated each frame above the ceiling, so the downward speed builds up until the object is
  // below it again.
  if (p.y > kCeiling) body->AddForce({0.0f, -kCeilingPush, 0.0f}, engine::ForceMode::VelocityChange);
  // The four limits are in local coordinates: an x of 10.5 is out, and so is a y of -1.2. There is
  // no limit here for a low z.
  const bool out = p.y < kFloorLimit || p.x < -kSideLimit || p.x > kSideLimit || p.z > wallTop_;
  if (!out || IsFixedPos) return;
  // Holds off another rescue for two seconds, which gives the object time to fall back in.
  // initdata() clears the flag too, so a reused object does not start with it set.
  IsFixedPos = true;
  StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { IsFixedPos = false; }, kFixedPosHold));
  transform().SetLocalPosition({engine::Random::Range(kRespawnMin.x, kRespawnMax.x),
                                engine::Random::Range(kRespawnMin.y, kRespawnMax.y),
                                engine::Random::Range(kRespawnMin.z, kRespawnMax.z)});
  // Without this it would keep the speed that threw it out.
  body->SetVelocity(glm::vec3(0.0f));
}
