#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class RigidBody;
struct BodyRecord;

// The rigid-body simulation (Bullet). Steps once per fixed step of the frame loop once added
// with Engine::Get().AddSystem. Only one exists at a time; colliders and bodies join the
// current one when they become active, and it picks up those already active when created.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  void OnFixedStep(float dt) override { Step(dt); }
  // Takes in the poses game code set, advances the simulation by dt, writes dynamic poses back.
  void Step(float dt);
  // Takes in the poses game code set since the last step (queries and steps do this first).
  void SyncTransforms();

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggers triggers);

  // Objects with colliders or a body in the world.
  std::size_t objectCount() const;
  // Dynamic bodies that are not asleep.
  std::size_t awakeCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  struct Impl;

  void Attach(Collider* collider);
  void Detach(Collider* collider);
  void Attach(RigidBody* body);
  void Detach(RigidBody* body);
  // Builds the record's Bullet objects again from its components' current settings.
  void Rebuild(BodyRecord& record);
  void EnsureBuilt(BodyRecord& record);
  // A resting or sleeping dynamic body moves again.
  void Wake(BodyRecord& record);
  void MarkDirty(BodyRecord& record);
  BodyRecord& RecordFor(GameObject& object);
  void DropIfEmpty(BodyRecord& record);
  void Adopt(GameObject& object);
  // The object whose body a collider of `object` is part of: the nearest of it and its parents
  // with a body in this world, else `object` itself (a static collider).
  GameObject& BodyOwner(GameObject& object);
  // Moves the colliders below `object` (down to the next body) into its body.
  void GatherChildColliders(GameObject& object);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
