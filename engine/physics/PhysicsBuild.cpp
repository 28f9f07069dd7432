// Turning an object's collider and body components into Bullet objects.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {
using namespace physics_detail;

namespace {

// Drag in "per second" terms becomes Bullet's damping fraction.
btScalar Damping(float drag) { return btScalar(1.0f - std::exp(-std::max(0.0f, drag))); }

void SetUpDynamic(btRigidBody& body, const RigidBody& settings, const btCollisionShape& shape, bool solid) {
  body.setDamping(Damping(settings.drag()), Damping(settings.angularDrag()));
  if (!settings.useGravity()) {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (!solid) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    return;
  }
  // Fast small objects (a push of 20 or more units a second) must not tunnel through floors. A
  // body moving less than its half-thickness in a step cannot pass through anything, so the
  // costly sweeps start there, not before: a falling heap would sweep most of its bodies.
  btVector3 mn, mx;
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  const btVector3 half = (mx - mn) * btScalar(0.5);
  const btScalar smallest = std::min({half.x(), half.y(), half.z()});
  body.setCcdMotionThreshold(smallest);
  body.setCcdSweptSphereRadius(smallest * btScalar(0.8));
}

}  // namespace

void PhysicsWorld::Rebuild(BodyRecord& r) {
  Impl& im = *impl_;
  const BodyKind before = r.kind;
  const bool hadBody = r.body != nullptr;
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (hadBody && before == BodyKind::Dynamic) {
    linear = r.body->getLinearVelocity();
    angular = r.body->getAngularVelocity();
  }
  im.TearDown(r);
  if (!r.object->activeInHierarchy() || r.object->destroyPending()) return;  // stays dirty until it is back
  r.dirty = false;

  const Transform& tf = r.object->transform();
  r.pose = {tf.position(), tf.rotation(), tf.lossyScale()};
  r.seenStamp = tf.worldStamp();
  const glm::vec3 scale = glm::abs(r.pose.scale);
  const btTransform pose = ToBt(r.pose.position, r.pose.rotation);
  r.kind = !r.rigidBody ? BodyKind::Static : r.rigidBody->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;

  std::vector<btTransform> offsets;
  const Collider* material = nullptr;
  for (Collider* c : r.colliders) {
    const bool own = &c->gameObject() == r.object;
    const Transform& ct = c->gameObject().transform();
    std::unique_ptr<btCollisionShape> shape = c->BuildShape(own ? scale : glm::abs(ct.lossyScale()));
    if (!shape) continue;
    shape->setUserPointer(c);
    btTransform offset(btQuaternion::getIdentity(), ToBt(c->center() * r.pose.scale));
    if (!own) {
      // A child's collider rides on this body where the child sits now.
      const glm::quat back = glm::inverse(r.pose.rotation);
      const glm::vec3 at = ct.position() + ct.rotation() * (c->center() * ct.lossyScale());
      offset = ToBt(back * (at - r.pose.position), back * ct.rotation());
    }
    if (c->isTrigger()) {
      TriggerEntry e;
      e.collider = c;
      e.offset = offset;
      e.object = std::make_unique<btCollisionObject>();
      e.object->setCollisionShape(shape.get());
      e.shape = std::move(shape);
      e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      e.object->setUserPointer(&r);
      e.object->setWorldTransform(pose * offset);
      // Mask 0: the broadphase never pairs a trigger with anything; queries look at it themselves.
      im.world.addCollisionObject(e.object.get(), btBroadphaseProxy::SensorTrigger, 0);
      r.triggers.push_back(std::move(e));
    } else {
      if (!material) material = c;
      r.shapes.push_back(std::move(shape));
      offsets.push_back(offset);
    }
  }

  const bool solid = !r.shapes.empty();
  if (!solid && r.kind != BodyKind::Dynamic) return;  // nothing to collide with or to simulate

  btCollisionShape* shape = nullptr;
  if (!solid) {
    r.compound = std::make_unique<btEmptyShape>();
    shape = r.compound.get();
  } else if (r.shapes.size() == 1 && offsets[0].getOrigin().fuzzyZero() &&
             offsets[0].getRotation() == btQuaternion::getIdentity()) {
    shape = r.shapes[0].get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(r.shapes.size() > 4);
    for (std::size_t i = 0; i < r.shapes.size(); ++i) compound->addChildShape(offsets[i], r.shapes[i].get());
    shape = compound.get();
    r.compound = std::move(compound);
  }

  btScalar mass = 0;
  btVector3 inertia(0, 0, 0);
  if (r.kind == BodyKind::Dynamic) {
    mass = r.rigidBody->mass();
    if (solid)
      shape->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = pose;
  if (material) {
    info.m_friction = material->friction();
    info.m_restitution = material->bounciness();
  }
  if (r.kind == BodyKind::Kinematic) {
    r.motion = std::make_unique<FollowMotionState>();
    r.motion->pose = pose;
    info.m_motionState = r.motion.get();
  }
  r.body = std::make_unique<btRigidBody>(info);
  r.body->setUserPointer(&r);
  if (r.kind == BodyKind::Kinematic) {
    r.body->setCollisionFlags(r.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.body->setActivationState(DISABLE_DEACTIVATION);
  } else if (r.kind == BodyKind::Dynamic) {
    SetUpDynamic(*r.body, *r.rigidBody, *shape, solid);
    if (hadBody && before == BodyKind::Dynamic) {
      r.body->setLinearVelocity(linear);
      r.body->setAngularVelocity(angular);
    }
  }
  im.world.addRigidBody(r.body.get());
  if (r.kind == BodyKind::Dynamic) {
    ++im.movingBodies;
    // A body that turns up among resting ones shares the push apart with them, as it would
    // with moving ones.
    if (solid) im.WakeAround(*r.body, 0);
  }
  r.awake = r.kind == BodyKind::Dynamic;
}

}  // namespace engine
