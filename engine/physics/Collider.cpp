/*
 * Ties a collider to the current physics world: enabling attaches it, disabling or destroying
 * detaches it, and setters store their value, then mark the body record dirty if there is a world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
  if (world_) world_->Detach(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Attach(this);
}

void Collider::OnDisable() {
  if (world_) world_->Detach(this);
}

void Collider::OnDestroy() {
  if (world_) world_->Detach(this);
}

void Collider::ShapeChanged() {
  // Only world_ is tested, so record_ must be non-null whenever world_ is set.
  if (world_) world_->MarkDirty(*record_);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  // Without a record, the lookup falls back to the collider's own object.
  return record_ ? record_->rigidBody : gameObject().GetComponent<RigidBody>();
}

}  // namespace engine
