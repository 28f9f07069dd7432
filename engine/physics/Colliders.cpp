#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CylinderShapes.h"

namespace engine {
using namespace physics_detail;

namespace {

constexpr float kMinSize = 1e-4f;  // Bullet misbehaves with degenerate shapes

float Largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Radius and length scale of a round shape along `axis`.
void AxisScale(ColliderAxis axis, const glm::vec3& scale, float& radiusScale, float& lengthScale) {
  switch (axis) {
    case ColliderAxis::X: radiusScale = Largest(scale.y, scale.z), lengthScale = scale.x; break;
    case ColliderAxis::Y: radiusScale = Largest(scale.x, scale.z), lengthScale = scale.y; break;
    case ColliderAxis::Z: radiusScale = Largest(scale.x, scale.y), lengthScale = scale.z; break;
  }
}

}  // namespace

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
  const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinSize));
  return std::make_unique<btBoxShape>(ToBt(half));
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) const {
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, kMinSize));
}

void AxialCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void AxialCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void AxialCollider::SetDirection(ColliderAxis axis) {
  direction_ = axis;
  ShapeChanged();
}

void AxialCollider::Scaled(const glm::vec3& scale, float& radius, float& length) const {
  float rs = 1, ls = 1;
  AxisScale(direction_, scale, rs, ls);
  radius = std::max(std::abs(radius_) * rs, kMinSize);
  length = std::abs(height_ * ls);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) const {
  float r = 0, length = 0;
  Scaled(scale, r, length);
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(length - 2.0f * r, 0.0f);
  switch (direction()) {
    case ColliderAxis::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case ColliderAxis::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    case ColliderAxis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, straight);
}

void CylinderCollider::SetRoundedRim(bool rounded) {
  roundedRim_ = rounded;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::BuildShape(const glm::vec3& scale) const {
  float r = 0, length = 0;
  Scaled(scale, r, length);
  const float h = std::max(length * 0.5f, kMinSize);
  std::unique_ptr<btCylinderShape> shape;
  switch (direction()) {
    case ColliderAxis::X: shape = std::make_unique<physics_detail::TightCylinder<btCylinderShapeX>>(btVector3(h, r, r)); break;
    case ColliderAxis::Y: shape = std::make_unique<physics_detail::TightCylinder<btCylinderShape>>(btVector3(r, h, r)); break;
    case ColliderAxis::Z: shape = std::make_unique<physics_detail::TightCylinder<btCylinderShapeZ>>(btVector3(r, r, h)); break;
  }
  // Bullet rounds a shape by its margin, keeping the outer size. Most of the half-thickness makes
  // the rim round; the core left inside keeps bodies' cores apart in all but deep overlaps,
  // where the costly penetration search would run.
  if (roundedRim_) shape->setMargin(0.8f * std::min(r, h));
  return shape;
}

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape(const glm::vec3& scale) const {
  if (points_.empty()) {
    spdlog::warn("convex hull collider of '{}' has no points; it is left out", gameObject().name());
    return nullptr;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  glm::vec3 lo(points_.front() * scale), hi = lo;
  for (const glm::vec3& p : points_) {
    const glm::vec3 s = p * scale;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
    hull->addPoint(ToBt(s), false);
  }
  hull->optimizeConvexHull();
  // The hull's margin lies outside its points: keep it a small part of the smallest extent.
  const glm::vec3 extent = hi - lo;
  const float smallest = std::min({extent.x, extent.y, extent.z});
  hull->setMargin(std::clamp(smallest * 0.05f, 0.001f, 0.04f));
  hull->recalcLocalAabb();  // the cached box includes the margin
  return hull;
}

}  // namespace engine
