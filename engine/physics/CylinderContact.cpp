#include "engine/physics/CylinderContact.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace engine::physics_detail {

namespace {

constexpr int kRounds = 48;

// A cylinder's core (without its margin) in the world.
struct Core {
  btTransform pose;
  int up;
  btScalar halfHeight, radius;

  Core(const btCylinderShape& shape, const btTransform& t) : pose(t), up(shape.getUpAxis()) {
    const btVector3 half = shape.getHalfExtentsWithoutMargin();
    halfHeight = half[up];
    radius = half[(up + 1) % 3];
  }

  // The core's point nearest to `x`: a cylinder is a disc times a segment, so the nearest point
  // clamps each on its own.
  btVector3 Nearest(const btVector3& x) const {
    btVector3 local = pose.invXform(x);
    const btScalar along = std::clamp(local[up], -halfHeight, halfHeight);
    local[up] = 0;
    if (const btScalar across = local.length2(); across > radius * radius) local *= radius / std::sqrt(across);
    local[up] = along;
    return pose(local);
  }

  // How far the core reaches along a unit direction.
  btScalar Reach(const btVector3& direction) const {
    btVector3 local = direction * pose.getBasis();
    const btScalar along = std::abs(local[up]);
    local[up] = 0;
    return pose.getOrigin().dot(direction) + along * halfHeight + local.length() * radius;
  }
};

}  // namespace

std::optional<FaceContacts> CylinderContact(const btCylinderShape& a, const btTransform& poseA, const btCylinderShape& b,
                                            const btTransform& poseB, btScalar reach, const btVector3& start) {
  const Core ca(a, poseA), cb(b, poseB);
  const btScalar margins = a.getMarginNonVirtual() + b.getMarginNonVirtual();
  // Alternating projections close in on a nearest pair of two convex shapes. Each round ends
  // with a proof of how near it is: the line between the points is a direction along which the
  // cores are at least `apart` apart, and the points themselves are `between` apart.
  btVector3 onA, onB = cb.Nearest(start);
  for (int round = 0; round < kRounds; ++round) {
    onA = ca.Nearest(onB);
    onB = cb.Nearest(onA);
    const btVector3 line = onA - onB;
    const btScalar between = line.length();
    if (between < btScalar(1e-6)) return std::nullopt;  // the cores touch
    const btVector3 normal = line / between;
    const btScalar apart = -ca.Reach(-normal) - cb.Reach(normal);
    if (apart - margins > reach) return FaceContacts{};
    if (between - apart > kCylinderTolerance) continue;
    FaceContacts out;
    out.count = 1;
    out.points[0] = {normal, onB + normal * b.getMarginNonVirtual(), between - margins};
    if (out.points[0].distance > reach) out.count = 0;
    return out;
  }
  return std::nullopt;
}

}  // namespace engine::physics_detail
