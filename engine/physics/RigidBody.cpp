/*
 * Passes a component's settings, velocities and forces to the Bullet body that the physics world
 * keeps for its object. Enabling attaches it to the current world; disabling or destroying
 * detaches it. Setters store their value and mark the shared record dirty, leaving the rebuild to
 * the next sync or the next body() call. Forces and velocity changes reach only dynamic bodies,
 * through awakeBody().
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
using namespace physics_detail;

RigidBody::~RigidBody() {
  // Detach clears world_, so whichever of disable, destroy and destruction comes later does
  // nothing.
  if (world_) world_->Detach(this);
}

void RigidBody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Attach(this);
}

void RigidBody::OnDisable() {
  if (world_) world_->Detach(this);
}

void RigidBody::OnDestroy() {
  if (world_) world_->Detach(this);
}

void RigidBody::Changed() {
  if (world_) world_->MarkDirty(*record_);
}

// Builds first, since a pending change may replace both kind and body. A second RigidBody on the
// object is not the record's own and gets null.
btRigidBody* RigidBody::body() const {
  if (!world_ || record_->rigidBody != this) return nullptr;
  world_->EnsureBuilt(*record_);
  return record_->kind == BodyKind::Static ? nullptr : record_->body.get();
}

void RigidBody::SetMass(float mass) {
  // Bullet treats zero mass as static, so 0 or -5 becomes 1e-6.
  mass_ = std::max(mass, 1e-6f);
  Changed();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  Changed();
}

void RigidBody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  Changed();
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  Changed();
}

void RigidBody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  Changed();
}

// A resting body has zero mass in Bullet and would ignore a push until Wake restores it.
btRigidBody* RigidBody::awakeBody() {
  btRigidBody* b = isKinematic_ ? nullptr : body();
  if (b) world_->Wake(*record_);
  return b;
}

glm::vec3 RigidBody::velocity() const {
  btRigidBody* b = isKinematic_ ? nullptr : body();
  return b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (btRigidBody* b = awakeBody()) b->setLinearVelocity(ToBt(velocity));
}

glm::vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = isKinematic_ ? nullptr : body();
  return b ? ToGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  if (btRigidBody* b = awakeBody()) b->setAngularVelocity(ToBt(angularVelocity));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* b = awakeBody();
  if (!b) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Cancels Bullet's division by mass: at mass 2, an acceleration of 3 becomes a force of 6.
    case ForceMode::Acceleration: b->applyCentralForce(f * btScalar(mass_)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
  }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* b = awakeBody();
  if (!b) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(t); break;
    // Inverting the inverse inertia gives the world inertia, which turns an angular acceleration
    // into a torque.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
  }
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = isKinematic_ ? nullptr : body();
  return b && (record_->resting || !b->isActive());
}

void RigidBody::WakeUp() { awakeBody(); }

// Bullet's own sleep: the record is not marked resting and keeps its mass, so Wake need only
// activate it.
void RigidBody::Sleep() {
  if (btRigidBody* b = isKinematic_ ? nullptr : body()) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine
