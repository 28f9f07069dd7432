#pragma once
// Bullet bounds a cylinder by the box around it, turned with it: across a disc turned about its
// axis that box is up to 41 % wider than the disc, and in a heap of tokens the extra overlaps are
// pairs the narrowphase only finds apart. These cylinders are bounded by their rounded shape
// itself.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace engine::physics_detail {

// The world bounds of a cylinder with core half-height `h` and radius `r` along the unit `axis`,
// centred at `centre`, rounded by `margin`: along each world axis the core reaches h|a| from its
// centre along its axis and r√(1 − a²) across it, where a is the axis's component.
inline void CylinderBounds(const btVector3& centre, const btVector3& axis, btScalar h, btScalar r, btScalar margin,
                           btVector3& lo, btVector3& hi) {
  btVector3 reach;
  for (int i = 0; i < 3; ++i)
    reach[i] = h * std::abs(axis[i]) + r * std::sqrt(std::max(btScalar(0), 1 - axis[i] * axis[i])) + margin;
  lo = centre - reach;
  hi = centre + reach;
}

template <class Cylinder>
class TightCylinder final : public Cylinder {
 public:
  using Cylinder::Cylinder;

  void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
    const int up = this->getUpAxis();
    const btVector3 half = this->getHalfExtentsWithoutMargin();
    CylinderBounds(t.getOrigin(), t.getBasis().getColumn(up), half[up], half[(up + 1) % 3], this->getMargin(), lo, hi);
  }
};

}  // namespace engine::physics_detail
