#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct BodyRecord;

enum class ForceMode {
  Force,           // mass-dependent, spread over the next step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // mass-dependent, at once
  VelocityChange,  // ignoring mass, at once
};

// Makes its object's solid colliders one simulated body. Dynamic bodies move by physics and
// write their pose to the transform after every step; kinematic bodies follow the transform and
// push dynamic ones out of the way. A body leaves the world while its object is inactive and
// comes back at rest.
class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // kept above zero
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  // Linear and angular damping per second (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  // World units per second; radians per second. Kinematic bodies report and take no velocity.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  // Ignored for kinematic bodies and outside a world.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // A body that stays nearly still for a moment rests, at no cost, until a force, a set velocity,
  // a move by game code or a body moving into it or out from under it wakes it.
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  bool inWorld() const { return record_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* body() const;  // the simulated body, if dynamic or kinematic and solid
  btRigidBody* awakeBody();   // the dynamic body, woken to take a change
  void Changed();             // settings that need the body rebuilt

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
};

}  // namespace engine
