#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/ApartPairs.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Support.h"

namespace engine {
using namespace physics_detail;

namespace {

PhysicsWorld* g_world = nullptr;

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
  const glm::vec3 d = glm::abs(a - b);
  const float scale = 1.0f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)});
  return std::max({d.x, d.y, d.z}) <= tolerance * scale;
}

bool SameRotation(const glm::quat& a, const glm::quat& b) {
  return std::abs(a.x - b.x) <= 1e-6f && std::abs(a.y - b.y) <= 1e-6f && std::abs(a.z - b.z) <= 1e-6f &&
         std::abs(a.w - b.w) <= 1e-6f;
}

Pose ReadPose(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// A still body rests after this long below these speeds, if it is held up where it is. Gravity
// changes a speed by about a unit a second in that time, so a body in flight is never that slow
// for that long. A body moving faster than the wake speed wakes the resting bodies within reach
// of where it is going; one losing its support gets that fast within a few steps, long before its
// contacts break.
constexpr float kRestAfter = 0.1f;
constexpr btScalar kRestSpeed = 0.3f, kRestSpin = 0.5f, kWakeSpeed = 0.5f, kWakeReach = 0.05f;
// How far off its contacts a body's centre may lie and still count as balanced on them.
constexpr btScalar kBalance = 0.01f;

BodyRecord* RecordOf(const btCollisionObject* object) {
  return btRigidBody::upcast(object) ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

bool Dozing(const btCollisionObject* object) {
  const BodyRecord* r = RecordOf(object);
  return r && r->kind == BodyKind::Dynamic && (r->resting || !object->isActive());
}

// The resting and sleeping dynamic bodies whose bounds touch a box.
struct DozersInBox final : btBroadphaseAabbCallback {
  explicit DozersInBox(const btCollisionObject* self) : self(self) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other != self && Dozing(other)) found.push_back(RecordOf(other));
    return true;
  }
  const btCollisionObject* self;
  std::vector<BodyRecord*> found;
};

}  // namespace

void SweptWorld::integrateTransforms(btScalar timeStep) {
  // Bullet's own, without the sweep (and without the restitution of predicted contacts, which
  // this world leaves off).
  btTransform next;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    body.predictIntegratedTransform(timeStep, next);
    body.proceedToTransform(next);
  }
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& self, btScalar reach, const btVector3& sweep) {
  btVector3 mn, mx;
  self.getCollisionShape()->getAabb(self.getWorldTransform(), mn, mx);
  mn.setMin(mn + sweep);
  mx.setMax(mx + sweep);
  DozersInBox dozers(&self);
  broadphase.aabbTest(mn - btVector3(reach, reach, reach), mx + btVector3(reach, reach, reach), dozers);
  for (BodyRecord* r : dozers.found) Wake(*r);  // not inside the test: waking changes the broadphase
}

void PhysicsWorld::Impl::Rest(BodyRecord& r) {
  btRigidBody& b = *r.body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  // Static and asleep, in place: no solving, no islands, nothing to do with static or resting
  // bodies; its pairs and their contacts stay, ready for when it wakes.
  b.setMassProps(0, btVector3(0, 0, 0));
  b.updateInertiaTensor();
  b.setActivationState(ISLAND_SLEEPING);
  r.resting = true;
  r.awake = false;
  --movingBodies;
  ++restingBodies;
}

void PhysicsWorld::Impl::Wake(BodyRecord& r) {
  // A record whose body component just went is rebuilt at the next sync; until then it stays put.
  if (!r.body || r.kind != BodyKind::Dynamic || !r.rigidBody) return;
  if (r.resting) {
    btRigidBody& b = *r.body;
    const btScalar mass = r.rigidBody->mass();
    btVector3 inertia(0, 0, 0);
    b.getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
    b.updateInertiaTensor();
    r.resting = false;
    ++movingBodies;
    --restingBodies;
  }
  r.stillFor = 0;
  r.body->activate(true);
}

void PhysicsWorld::Impl::WakeAhead(btScalar dt) {
  if (restingBodies == 0) return;
  std::vector<BodyRecord*> movers;
  for (auto& r : records)
    if (r->kind == BodyKind::Dynamic && r->body && !r->resting && r->body->hasContactResponse() &&
        r->body->getLinearVelocity().length2() > kWakeSpeed * kWakeSpeed)
      movers.push_back(r.get());
  for (BodyRecord* r : movers) WakeAround(*r->body, kWakeReach, r->body->getLinearVelocity() * dt);
}

void PhysicsWorld::Impl::TearDown(BodyRecord& r) {
  if (r.body) {
    // Bullet leaves a sleeping body asleep when the body it rests on goes away, so a heap would
    // hang in the air where it was taken. Resting contacts sit within the margins.
    if (r.body->hasContactResponse() && r.body->getBroadphaseHandle()) WakeAround(*r.body, kWakeReach);
    world.removeRigidBody(r.body.get());
    if (r.kind == BodyKind::Dynamic) --(r.resting ? restingBodies : movingBodies);
  }
  r.resting = false;
  r.stillFor = 0;
  for (TriggerEntry& t : r.triggers) world.removeCollisionObject(t.object.get());
  r.triggers.clear();
  r.body.reset();
  r.motion.reset();
  r.compound.reset();
  r.shapes.clear();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  if (g_world) throw std::logic_error("only one PhysicsWorld may exist at a time");
  g_world = this;
  impl_->world.setGravity(ToBt(impl_->gravity));
  impl_->dispatcher.setNearCallback(NearCallback);
  // Static colliders only move when game code moves them; SyncTransforms refreshes those.
  impl_->world.setForceUpdateAllAabbs(false);
  if (!Engine::Exists()) return;
  SceneManager& scenes = Engine::Get().scenes();
  for (Scene* scene : {&scenes.active(), &scenes.persistent()})
    for (Transform* root : scene->roots()) Adopt(root->gameObject());
}

PhysicsWorld::~PhysicsWorld() {
  if (Engine::Exists()) Engine::Get().RemoveSystem(this);
  for (auto& r : impl_->records) {
    impl_->TearDown(*r);
    for (Collider* c : r->colliders) c->world_ = nullptr, c->record_ = nullptr;
    if (r->rigidBody) r->rigidBody->world_ = nullptr, r->rigidBody->record_ = nullptr;
  }
  impl_->records.clear();
  if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

void PhysicsWorld::Adopt(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider*>(c.get())) Attach(collider);
    if (auto* body = dynamic_cast<RigidBody*>(c.get())) Attach(body);
  }
  for (Transform* child : object.transform().children()) Adopt(child->gameObject());
}

BodyRecord& PhysicsWorld::RecordFor(GameObject& object) {
  if (auto it = impl_->byObject.find(&object); it != impl_->byObject.end()) return *it->second;
  auto record = std::make_unique<BodyRecord>();
  record->object = &object;
  record->slot = impl_->records.size();
  BodyRecord& r = *record;
  impl_->records.push_back(std::move(record));
  impl_->byObject.emplace(&object, &r);
  return r;
}

void PhysicsWorld::MarkDirty(BodyRecord& r) {
  r.dirty = true;
  // An object that is going away (deactivated or destroyed) leaves the world at once, so a
  // query later in this frame no longer finds it.
  if (!r.object->activeInHierarchy() || r.object->destroyPending()) impl_->TearDown(r);
}

void PhysicsWorld::EnsureBuilt(BodyRecord& r) {
  if (r.dirty) Rebuild(r);
}

void PhysicsWorld::Wake(BodyRecord& r) { impl_->Wake(r); }

void PhysicsWorld::DropIfEmpty(BodyRecord& r) {
  if (r.rigidBody || !r.colliders.empty()) return;
  impl_->TearDown(r);
  impl_->byObject.erase(r.object);
  auto& list = impl_->records;
  const std::size_t slot = r.slot;
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();  // frees r
}

GameObject& PhysicsWorld::BodyOwner(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* b = t->gameObject().GetComponent<RigidBody>(); b && b->world_ == this) return t->gameObject();
  return object;
}

void PhysicsWorld::Attach(Collider* c) {
  if (c->world_) return;
  BodyRecord& r = RecordFor(BodyOwner(c->gameObject()));
  r.colliders.push_back(c);
  c->world_ = this;
  c->record_ = &r;
  MarkDirty(r);
}

void PhysicsWorld::Detach(Collider* c) {
  if (c->world_ != this) return;
  BodyRecord& r = *c->record_;
  std::erase(r.colliders, c);
  c->world_ = nullptr;
  c->record_ = nullptr;
  MarkDirty(r);
  DropIfEmpty(r);
}

void PhysicsWorld::Attach(RigidBody* b) {
  if (b->world_) return;
  BodyRecord& r = RecordFor(b->gameObject());
  if (r.rigidBody && r.rigidBody != b)
    spdlog::warn("'{}' has more than one RigidBody; only the first is simulated", b->gameObject().name());
  else
    r.rigidBody = b;
  b->world_ = this;
  b->record_ = &r;
  MarkDirty(r);
  if (r.rigidBody == b) GatherChildColliders(b->gameObject());
}

void PhysicsWorld::GatherChildColliders(GameObject& object) {
  for (Transform* child : object.transform().children()) {
    GameObject& go = child->gameObject();
    if (auto* b = go.GetComponent<RigidBody>(); b && b->world_ == this) continue;  // a body of its own
    for (const auto& comp : go.components())
      if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) {
        Detach(c);
        Attach(c);
      }
    GatherChildColliders(go);
  }
}

void PhysicsWorld::Detach(RigidBody* b) {
  if (b->world_ != this) return;
  BodyRecord& r = *b->record_;
  b->world_ = nullptr;
  b->record_ = nullptr;
  if (r.rigidBody != b) return;
  r.rigidBody = nullptr;
  // The children's colliders were part of this body; they go back to their own records.
  std::vector<Collider*> children;
  std::erase_if(r.colliders, [&](Collider* c) {
    if (&c->gameObject() == r.object) return false;
    c->world_ = nullptr;
    c->record_ = nullptr;
    children.push_back(c);
    return true;
  });
  MarkDirty(r);
  DropIfEmpty(r);
  for (Collider* c : children)
    if (c->isActiveAndEnabled()) Attach(c);
}

void PhysicsWorld::SyncTransforms() {
  btDiscreteDynamicsWorld& w = impl_->world;
  for (std::size_t i = 0; i < impl_->records.size(); ++i) {
    BodyRecord& r = *impl_->records[i];
    if (r.dirty) {
      Rebuild(r);
      continue;
    }
    const Transform& tf = r.object->transform();
    if (tf.worldStamp() == r.seenStamp) continue;  // nothing moved it since the last look
    r.seenStamp = tf.worldStamp();
    const Pose now = ReadPose(tf);
    if (!Near(now.scale, r.pose.scale, 1e-5f)) {
      Rebuild(r);  // shapes are built at the object's scale
      continue;
    }
    if (Near(now.position, r.pose.position, 1e-6f) && SameRotation(now.rotation, r.pose.rotation)) continue;
    r.pose = now;
    const btTransform t = ToBt(now.position, now.rotation);
    if (r.body) {
      if (r.kind == BodyKind::Dynamic) impl_->Wake(r);
      r.body->setWorldTransform(t);
      if (r.kind == BodyKind::Kinematic) {
        r.motion->pose = t;  // Bullet derives the push velocity from the move
      } else if (r.kind == BodyKind::Dynamic) {
        // Game code placed a dynamic body: a teleport that keeps its velocity.
        r.body->setInterpolationWorldTransform(t);
        r.awake = true;
      }
      w.updateSingleAabb(r.body.get());
      // Resting bodies are static to Bullet, which lets a kinematic body pass through them.
      if (r.kind == BodyKind::Kinematic) impl_->WakeAround(*r.body, 0);
    }
    for (TriggerEntry& trig : r.triggers) {
      trig.object->setWorldTransform(t * trig.offset);
      w.updateSingleAabb(trig.object.get());
    }
  }
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  SyncTransforms();
  Impl& im = *impl_;
  btDiscreteDynamicsWorld& w = im.world;
  // Static and kinematic bodies only go where game code puts them, and the sync above did that
  // (poses and bounds): with nothing dynamic moving, a Bullet step would only compute what no
  // one reads.
  if (im.movingBodies == 0) {
    im.idle = true;
    return;
  }
  if (std::exchange(im.idle, false)) {
    // Kinematic bodies were placed, not swept, while idle: no push velocity from the gap.
    for (auto& rec : im.records)
      if (rec->kind == BodyKind::Kinematic && rec->body) rec->body->setInterpolationWorldTransform(rec->motion->pose);
  }
  im.WakeAhead(dt);
  w.stepSimulation(dt, 0, dt);  // exactly one internal step of dt
  std::vector<BodyRecord*> still;
  for (auto& rec : im.records) {
    BodyRecord& r = *rec;
    if (r.kind != BodyKind::Dynamic || !r.body || r.resting) continue;
    const bool active = r.body->isActive();
    if (active || r.awake) {
      const btTransform& t = r.body->getWorldTransform();
      Transform& tf = r.object->transform();
      tf.SetPosition(ToGlm(t.getOrigin()));
      tf.SetRotation(ToGlm(t.getRotation()));
      // Read back through the hierarchy so rounding is not mistaken for a move next time.
      r.pose.position = tf.position();
      r.pose.rotation = tf.rotation();
      r.seenStamp = tf.worldStamp();
      for (TriggerEntry& trig : r.triggers) {
        trig.object->setWorldTransform(t * trig.offset);
        w.updateSingleAabb(trig.object.get());
      }
    }
    r.awake = active;
    if (!r.body->hasContactResponse()) continue;  // nothing could wake it again
    const bool slow = r.body->getLinearVelocity().length2() < kRestSpeed * kRestSpeed &&
                      r.body->getAngularVelocity().length2() < kRestSpin * kRestSpin;
    r.stillFor = slow ? r.stillFor + dt : 0.0f;
    if (r.stillFor < kRestAfter) continue;
    if (!HeldUp(*r.body, im.dispatcher, kBalance)) {
      r.stillFor = 0;  // slow only because it is starting to tip or slide
      continue;
    }
    still.push_back(&r);
  }
  for (BodyRecord* r : still) im.Rest(*r);
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet only tells awake bodies; sleeping ones get it too, and wake to feel it.
  for (auto& r : impl_->records)
    if (r->kind == BodyKind::Dynamic && r->body && !(r->body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
      impl_->Wake(*r);
      r->body->setGravity(ToBt(gravity));
    }
}

std::size_t PhysicsWorld::objectCount() const { return impl_->records.size(); }

std::size_t PhysicsWorld::awakeCount() const {
  std::size_t n = 0;
  for (const auto& r : impl_->records)
    if (r->kind == BodyKind::Dynamic && r->body && !r->resting && r->body->isActive()) ++n;
  return n;
}

}  // namespace engine
