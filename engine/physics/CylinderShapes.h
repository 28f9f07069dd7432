#pragma once
// Bullet bounds a cylinder by the box around it, turned with it: across a disc turned about its
// axis that box is up to 41 % wider than the disc, and in a heap of tokens the extra overlaps are
// pairs the narrowphase only finds apart. These cylinders are bounded by their rounded shape
// itself.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace engine::physics_detail {

// How far a cylinder of half-height `h` and radius `r` reaches from its centre along a unit
// direction whose cosine with its axis is `along`: h|along| along the axis, r√(1 − along²)
// across it.
inline btScalar CylinderReach(btScalar h, btScalar r, btScalar along) {
  along = std::abs(along);
  return h * along + r * std::sqrt(std::max(btScalar(0), 1 - along * along));
}

template <class Cylinder>
class TightCylinder final : public Cylinder {
 public:
  using Cylinder::Cylinder;

  // The core's reach along each world axis, and the margin that rounds it.
  void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
    const int up = this->getUpAxis();
    const btVector3 half = this->getHalfExtentsWithoutMargin();
    const btVector3 axis = t.getBasis().getColumn(up);
    btVector3 reach;
    for (int i = 0; i < 3; ++i) reach[i] = CylinderReach(half[up], half[(up + 1) % 3], axis[i]) + this->getMargin();
    lo = t.getOrigin() - reach;
    hi = t.getOrigin() + reach;
  }
};

}  // namespace engine::physics_detail
