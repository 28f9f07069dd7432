/*
 * Carries one pickable object from its frame unit to the tray and, on an undo, back again. A pick
 * first takes the object out of its unit, then hands it to the tray, and last notes its pose and
 * drops the unit from the controller's list for its size. The undo puts the unit back and returns
 * the frame stack to the layers of the step kept in TotalStep. A broadcast pick makes the picked
 * object collect its gold coat while others crack theirs. Objects are pooled, so a fresh
 * activation resets them.
 */
#include "game/play2/Emoji_Model_2.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/core/PoolManager.h"
#include "game/core/Utility.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangUnitAtt.h"
#include "game/play2/Store_Model_2.h"

namespace {

// Comparing with == is exact here: 1, 1.5 and 2 have exact float forms, and KuangAtt::SetUp stores
// one of them or 0. Any other size gives null, meaning the unit belongs to no list.
std::vector<KuangUnitAtt*>* OccupiedList(GamePlayController& c, float unit) {
  if (unit == 1.0f) return &c.Skill_Kuang_Gird_1_Unit;
  if (unit == 1.5f) return &c.Skill_Kuang_Gird_15_Unit;
  if (unit == 2.0f) return &c.Skill_Kuang_Gird_2_Unit;
  return nullptr;
}

void PlayParticles(engine::ParticleSystem* p) {
  if (p) p->Play(true);
}
void StopParticles(engine::ParticleSystem* p) {
  if (p) p->Stop(true);
}

}  // namespace

engine::Transform* Emoji_Model_2::Body() const { return transform().Find(kBodyName); }
engine::Transform* Emoji_Model_2::Gold() const { return transform().Find(kGoldName); }
int Emoji_Model_2::FrameLayer() const { return kuangAtt ? kuangAtt->CurLayer : -1; }

void Emoji_Model_2::Awake() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::InItKuangClass, this, [this](engine::Component*) {
    if (gameObject().activeSelf()) ReleasePool();
  });
  EventManager<Skill>::AddListener(Skill::DaFengChe, this, [this](engine::Component*) { DaFengChe(); });
  EventManager<GameSceneEvent, Emoji_Model_2*>::AddListener(GameSceneEvent::ReshGameSceneEmojiModel2, this,
                                                            [this](engine::Component*, Emoji_Model_2* picked) {
                                                              // Parked objects keep their last level's coat until they
                                                              // are reused: they must not crack.
                                                              if (!gameObject().activeInHierarchy()) return;
                                                              if (picked == this)
                                                                ClickGoldItem();
                                                              else
                                                                CickOtherItem();
                                                            });
}

void Emoji_Model_2::OnEnable() {
  // Only a fresh activation (taken from the pool) resets: an object in a frame that shows again
  // with its frame keeps its state.
  if (resetOnEnable_) initdata();
  resetOnEnable_ = false;
}

// activeSelf stays true when only a parent was switched off, which is how the two cases are told
// apart.
void Emoji_Model_2::OnDisable() { resetOnEnable_ = !gameObject().activeSelf(); }

void Emoji_Model_2::Start() {
  if (engine::Transform* body = Body()) EMOJI_EMO_SIZE = body->localScale();
  AnyPreSize();
}

float Emoji_Model_2::TraySizeOf(int kind) {
  switch (kind) {
    case 30:
    case 32:
    case 106:
    case 107:
    case 108:
    case 109: return 1.6f;
    case 98:
    case 99:
    case 116: return 1.7f;
    default: return 2.0f;
  }
}

void Emoji_Model_2::AnyPreSize() { InitClickSize = glm::vec3(TraySizeOf(emojiID)); }

void Emoji_Model_2::SetCollidersTrigger(bool trigger) {
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetTrigger(trigger);
}

// The mesh index is clamped to 0 through 3. With `gold` false the coat gets InitMaterial and is
// switched off.
void Emoji_Model_2::ShowGold(int stage, bool gold) {
  engine::Transform* coat = Gold();
  if (!coat) return;
  if (auto* r = coat->gameObject().GetComponent<engine::MeshRenderer>()) {
    r->mesh = mesh[static_cast<std::size_t>(std::clamp(stage, 0, kGoldStages - 1))];
    r->material = gold && GoldMaterial ? *GoldMaterial : InitMaterial;
  }
  coat->gameObject().SetActive(gold);
}

void Emoji_Model_2::HideGold() {
  StopParticles(GoldPar);
  ShowGold(0, false);
}

void Emoji_Model_2::initdata(std::function<void()> action) {
  IsDestory = IsCollectItem = false;
  MeshGoldIndex = 0;
  // A body scaled down to 0 would stay invisible on reuse, so it gets back the size stored by
  // Start. Any other scale is left alone.
  if (engine::Transform* body = Body(); body && body->localScale().x == 0.0f) body->SetLocalScale(EMOJI_EMO_SIZE);
  if (GoldMaterial) HideGold();
  ResetPose(std::move(action));
}

void Emoji_Model_2::initdata_skill(std::function<void()> action) { ResetPose(std::move(action)); }

void Emoji_Model_2::ResetPose(std::function<void()> action) {
  IsOnceStart = IsForceDown = IsaNIM = IsFixedPos = IsChoose = false;
  IsMoveTween = engine::Tween{};
  IsCanClick = true;
  BoxIndex = -1;
  EmojiState = -1;
  if (oTween.IsActive()) oTween.Kill();
  oTween = engine::Tween{};
  transform().SetLocalScale(glm::vec3(1.0f));
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // A zero InitPos counts as not set and leaves the position as it is.
  if (InitPos != glm::vec3(0.0f)) transform().SetLocalPosition(InitPos);
  // A caller that passes an action takes over the end of the reset: the colliders keep their
  // trigger setting unless the action changes it.
  if (action) {
    action();
    return;
  }
  SetCollidersTrigger(false);
}

void Emoji_Model_2::LayerInLight() {
  if (IsChoose) return;
  engine::Tweens::Kill(&transform());
  IsChoose = true;
  engine::Tweens::Scale(transform(), kHighlightScale, kHighlightTime);
}

void Emoji_Model_2::LayerOutLight() {
  IsChoose = false;
  engine::Tweens::Kill(&transform());
  engine::Tweens::Scale(transform(), 1.0f, kHighlightTime);
}

void Emoji_Model_2::OnclickObj() {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  // The counter is read as it stands, whereas the magnet's pick raises it first. On an undo this
  // value reaches KuangAtt::UpWard, where step 3 reads StepOfLayer[2] and a step below 1 moves
  // nothing.
  if (controller) TotalStep = controller->ControllerOfStep;
  LeaveUnit();
  if (gm && gm->StoreModel2) gm->StoreModel2->HandleClick(this);
  AfterLeaving(true);
}

void Emoji_Model_2::LeaveUnit() {
  // The count drops before the tray is called, so a plan built from then on no longer lets an
  // emptied frame hold cells. kuangAtt and kuangUnitAtt stay set, because the undo finds its way
  // back through them.
  if (kuangAtt) kuangAtt->CurRemainUnitNum -= 1;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->EmojiObjStaging) transform().SetParent(gm->EmojiObjStaging, true);
  IsChoose = IsCanClick = false;
  if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->SetKinematic(true);
  if (SaveData::Instance().vibrateValue) Utility::Vibrate(kVibrateMs);
}

void Emoji_Model_2::AfterLeaving(bool spin) {
  // Position and rotation are read before AnimFly, which writes a new rotation at once.
  AfterClickPos = transform().localPosition();
  AfterClickQua = transform().localEulerAngles();
  if (spin) AnimFly();
  SetCollidersTrigger(true);
  if (IsProSkillItem) FireBoosterItem();
  RemoveFromUnitList();
}

void Emoji_Model_2::FireBoosterItem() {
  // A booster item of this mode fires this mode's booster; the other mode's clock is not running.
  if (emojiID == 2002)
    EventManager<Skill_Model_2, int>::PostNotification(Skill_Model_2::Skill_Light_Model_2, this, 0);
  else if (emojiID == 2001)
    EventManager<Skill_Model_2>::PostNotification(Skill_Model_2::Skill_Clock_Model_2, this);
}

void Emoji_Model_2::RemoveFromUnitList() {
  GamePlayController* controller = GamePlayController::instance.get();
  if (!controller || !kuangUnitAtt) return;
  if (std::vector<KuangUnitAtt*>* list = OccupiedList(*controller, UnitBelong)) std::erase(*list, kuangUnitAtt);
}

void Emoji_Model_2::AnimFly() {
  // Upright, its face to the player, rocking about the screen's vertical axis like an object on
  // a turntable; every object in the tray on the same beat (one clock for all).
  if (oTween.IsActive()) oTween.Kill();
  engine::Transform* t = &transform();
  const auto sway = [t] {
    // One rock takes 3.5 s: at 0.875 s the sine is 1 and the angle 28 degrees, at 1.75 s it is 0,
    // at 2.625 s it is -28.
    const double phase = engine::Time::time() * 2.0 * glm::pi<double>() / kSpinTime;
    t->SetLocalEulerAngles({0.0f, 0.0f, kSwayDegrees * static_cast<float>(std::sin(phase))});
  };
  sway();
  // The tween's own value from 0 to 1 is ignored; it only calls sway again and again. As the angle
  // comes from the clock, a restart of the loop causes no jump.
  oTween = engine::Tweens::Float(
               0.0f, 1.0f, kSpinTime, [sway](float) { sway(); }, t)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1);
}

void Emoji_Model_2::BecomeGold() {
  if (!GoldMaterial) return;
  IsCollectItem = true;
  PlayParticles(GoldPar);
  ShowGold(0, true);
}

// MeshGoldIndex counts the cracks, and its parity picks one of two particle systems. From 0, the
// first crack stops system 0, plays system 1 and shows mesh 1; the second swaps the systems and
// shows mesh 2; the third shows mesh 3. The fourth makes the index 4, which has no mesh, so the
// coat ends.
void Emoji_Model_2::CickOtherItem() {
  if (!GoldMaterial || !IsCollectItem || !kuangAtt || kuangAtt->CurLayer > kCrackMaxLayer) return;
  StopParticles(GoldClickPar[static_cast<std::size_t>(MeshGoldIndex % 2)]);
  MeshGoldIndex += 1;
  AudioManager::Instance().PlaySound(MusicName::golden);
  if (MeshGoldIndex < kGoldStages) {
    PlayParticles(GoldClickPar[static_cast<std::size_t>(MeshGoldIndex % 2)]);
    ShowGold(MeshGoldIndex, true);
    return;
  }
  // The fourth crack: the coat is gone and nothing is counted.
  IsCollectItem = false;
  HideGold();
}

void Emoji_Model_2::ClickGoldItem() {
  if (!GoldMaterial || !IsCollectItem) return;
  if (GameManager* gm = GameManager::Instance()) gm->model_2_GameProData.CollectItem += 1;
  // Cleared so that a further pick event finds no coat and does not count the item again.
  IsCollectItem = false;
  HideGold();
  engine::Transform* body = Body();
  ShowGoldEfPartic(body ? body->position() : transform().position());
}

void Emoji_Model_2::ShowGoldEfPartic(const glm::vec3& position) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->prefabSetting || !gm->StoreModel2) return;
  gm->StoreModel2->ShowGoldEffect(position);
}

void Emoji_Model_2::Skill_Back2_Remove() {
  if (!kuangAtt || !kuangUnitAtt || !kuangUnitAtt->Kuang_Unit_Transform) {
    spdlog::warn("object {} has no unit to go back to", emojiID);
    return;
  }
  // Whatever still moves it in the tray (flight, scale) must not fight the way back.
  engine::Tweens::Kill(&transform());
  // The count must rise before the frames are restored: KuangStack leaves frames without objects
  // out of the plan and would treat this one's cells as free.
  kuangAtt->CurRemainUnitNum += 1;
  transform().SetParent(kuangUnitAtt->Kuang_Unit_Transform, true);
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // This also drops the gold state, so the object comes back without a coat. TotalStep is not
  // reset and still names the pick's step when the frames are restored below.
  initdata();
  engine::Tweens::MoveLocal(transform(), glm::vec3(0.0f), kBackTime);

  if (GamePlayController* controller = GamePlayController::instance.get())
    if (std::vector<KuangUnitAtt*>* list = OccupiedList(*controller, kuangUnitAtt->unit)) list->push_back(kuangUnitAtt);
  RestoreFramesAfterUndo();
}

void Emoji_Model_2::RestoreFramesAfterUndo() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->StoreModel2) gm->StoreModel2->kuangStack.RestoreAfterUndo(*kuangAtt, TotalStep);
}

void Emoji_Model_2::ReleasePool() {
  if (oTween.IsActive()) oTween.Kill();
  oTween = engine::Tween{};
  // A parked object must not go on moving.
  engine::Tweens::Kill(&transform());
  PoolManager::Instance().Release(&gameObject());
}

void Emoji_Model_2::DaFengChe() {
  IsForceDown = true;
  glm::vec3 d{0.0f};
  // Points are drawn from a cube but kept only inside the unit sphere, so directions towards the
  // corners are not favoured. The lower limit rejects points too close to the origin to normalise.
  do {
    d = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
  } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
  d = glm::normalize(d);
  d.y = std::abs(d.y);
  const float a = glm::degrees(std::acos(std::clamp(d.y, -1.0f, 1.0f)));
  if (a > 70.0f) d = glm::angleAxis(glm::radians(-(a - 70.0f)), glm::vec3(1, 0, 0)) * d;
  auto* body = gameObject().GetComponent<engine::RigidBody>();
  if (!body) return;
  // A rotation keeps the length of d at 1, so the factor is the whole change of velocity: 70 below
  // local height 5, otherwise 60.
  body->AddForce(d * (transform().localPosition().y < 5.0f ? 70.0f : 60.0f), engine::ForceMode::VelocityChange);
}
