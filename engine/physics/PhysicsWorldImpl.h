#pragma once
// Private parts of PhysicsWorld shared by its source files.
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<std::unique_ptr<BodyRecord>> records;  // stepping order = attachment order
  std::unordered_map<const GameObject*, BodyRecord*> byObject;
  std::size_t dynamicBodies = 0;  // dynamic bodies in the world: without one a step has nothing to move
  bool idle = false;              // the last step found no dynamic body and left Bullet alone

  // Takes the record's Bullet objects out of the world and frees them.
  void TearDown(BodyRecord& record);
};

}  // namespace engine
