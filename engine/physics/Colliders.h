#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Axis of a capsule or cylinder in the object's local frame.
enum class ColliderAxis { X = 0, Y = 1, Z = 2 };

class BoxCollider final : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

// The radius grows with the largest axis of the scale.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

// A shape around one local axis: a radius, a length along the axis, and the axis.
class AxialCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  ColliderAxis direction() const { return direction_; }
  void SetDirection(ColliderAxis axis);

 protected:
  explicit AxialCollider(float height) : height_(height) {}
  // The radius and the length, scaled by the object's scale across and along the axis.
  void Scaled(const glm::vec3& scale, float& radius, float& length) const;

 private:
  float radius_ = 0.5f;
  float height_;
  ColliderAxis direction_ = ColliderAxis::Y;
};

// height is the whole length, caps included; shorter than 2 * radius it is a sphere.
class CapsuleCollider final : public AxialCollider {
 public:
  CapsuleCollider() : AxialCollider(2.0f) {}
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;
};

// A flat-ended cylinder (a coin or a disc token when short).
class CylinderCollider final : public AxialCollider {
 public:
  CylinderCollider() : AxialCollider(1.0f) {}
  // A rim rounded across the whole thickness, as on a coin or a token, instead of a sharp edge.
  bool roundedRim() const { return roundedRim_; }
  void SetRoundedRim(bool rounded);
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  bool roundedRim_ = false;
};

// The convex hull of a point cloud in local units (a mesh's vertices, for example).
class ConvexHullCollider final : public Collider {
 public:
  const std::vector<glm::vec3>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec3> points);
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

 private:
  std::vector<glm::vec3> points_;
};

}  // namespace engine
