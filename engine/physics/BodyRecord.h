#pragma once
// The physics world's bookkeeping for one object; only the physics sources include this.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

enum class BodyKind { Static, Kinematic, Dynamic };

// Kinematic bodies hand Bullet the pose we last read from their transform.
struct FollowMotionState final : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

struct TriggerEntry {
  Collider* collider = nullptr;
  btTransform offset = btTransform::getIdentity();  // from the object's pose
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
};

// One object's colliders and body. Solid colliders form one body (a compound when there are
// several or an offset one); each trigger is a query-only object of its own.
struct BodyRecord {
  GameObject* object = nullptr;
  RigidBody* rigidBody = nullptr;    // enabled RigidBody of the object, if any
  std::vector<Collider*> colliders;  // enabled colliders, in attachment order
  std::size_t slot = 0;              // index in the world's list

  BodyKind kind = BodyKind::Static;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children of the compound, or the one shape
  std::unique_ptr<btCollisionShape> compound;
  std::unique_ptr<FollowMotionState> motion;
  std::unique_ptr<btRigidBody> body;  // absent when nothing solid needs simulating
  std::vector<TriggerEntry> triggers;
  Pose pose;                                    // the transform's pose as the simulation last saw it
  std::uint64_t seenStamp = ~std::uint64_t{0};  // the transform's world stamp when last read
  bool awake = false;                           // a dynamic body that moved in the last step
  bool resting = false;                         // a still dynamic body held static until woken
  float stillFor = 0.0f;                        // seconds a moving dynamic body has been (nearly) still
  bool dirty = true;                            // components changed: rebuild before the simulation looks at it
};

}  // namespace engine
