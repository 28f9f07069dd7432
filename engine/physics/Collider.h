#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct BodyRecord;

// A shape of its object in the physics world. Solid colliders of an object with a RigidBody, or
// of a child of one, move with that body; without one they are static and follow their transform. A trigger takes
// part in queries only: nothing collides with it. Sizes are in the object's local units and
// grow with its scale.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's origin, in local units.
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  RigidBody* attachedRigidbody() const;
  // True while the collider is part of a physics world.
  bool inWorld() const { return record_ != nullptr; }

  // The shape at `scale` (the object's world scale), centred on the origin; nullptr when the
  // collider has no usable shape. Used by the physics world.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const = 0;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Subclasses call this after a change of their shape's size.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
};

}  // namespace engine
