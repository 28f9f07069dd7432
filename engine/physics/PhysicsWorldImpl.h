#pragma once
// Private parts of PhysicsWorld shared by its source files.
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/ConstraintRows.h"
#include "engine/physics/PairDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Bullet meets a body moving fast enough to pass through something in a step twice: before
// solving, a sweep adds a contact ahead of it, and the solver stops it where it would strike;
// after solving, a second sweep stops its move at the first thing in its way. The first alone
// keeps fast bodies out of floors and walls, and the second cost a twentieth of a heap's step.
class SweptWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  physics_detail::PairDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  physics_detail::FastRowSolver solver;
  SweptWorld world{&dispatcher, &broadphase, &solver, &config};
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<std::unique_ptr<BodyRecord>> records;  // stepping order = attachment order
  std::unordered_map<const GameObject*, BodyRecord*> byObject;
  std::size_t movingBodies = 0;   // dynamic bodies not resting: without one a step has nothing to move
  std::size_t restingBodies = 0;  // dynamic bodies resting
  bool idle = false;              // the last step found no moving body and left Bullet alone

  // Takes the record's Bullet objects out of the world and frees them.
  void TearDown(BodyRecord& record);
  // A still body is handed to Bullet as static: it costs nothing until something wakes it, even
  // while the bodies it touches move (Bullet alone only sleeps a whole touching group at once).
  void Rest(BodyRecord& record);
  // Back to a moving dynamic body, from rest or from Bullet's sleep.
  void Wake(BodyRecord& record);
  // Wakes the resting and sleeping bodies whose bounds touch `self`'s, widened by `reach` and
  // stretched by `sweep` (the move it is about to make).
  void WakeAround(const btCollisionObject& self, btScalar reach, const btVector3& sweep = btVector3(0, 0, 0));
  // Before a step: wakes the resting bodies that a moving body may touch in it, so that a body
  // striking them pushes them instead of stopping dead as against a wall.
  void WakeAhead(btScalar dt);
};

}  // namespace engine
