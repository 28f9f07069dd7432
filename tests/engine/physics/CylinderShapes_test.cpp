#include "engine/physics/CylinderShapes.h"

#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "TokenShapes.h"

using engine::physics_detail::TightCylinder;

namespace {

// The farthest the shape reaches along a world direction: Bullet's support point, margin included.
btScalar Extent(const btConvexShape& shape, const btTransform& pose, const btVector3& direction) {
  return pose(shape.localGetSupportingVertex(direction * pose.getBasis())).dot(direction);
}

// Bounds that touch the shape on all six sides and are never looser than Bullet's box.
void ExpectTight(const btConvexShape& tight, const btConvexShape& bullets, const btTransform& pose) {
  btVector3 lo, hi, boxLo, boxHi;
  tight.getAabb(pose, lo, hi);
  bullets.getAabb(pose, boxLo, boxHi);
  for (int i = 0; i < 3; ++i) {
    btVector3 e(0, 0, 0);
    e[i] = 1;
    EXPECT_NEAR(hi[i], Extent(bullets, pose, e), 1e-5) << "axis " << i;
    EXPECT_NEAR(-lo[i], Extent(bullets, pose, -e), 1e-5) << "axis " << i;
    EXPECT_LE(hi[i], boxHi[i] + 1e-6);
    EXPECT_GE(lo[i], boxLo[i] - 1e-6);
  }
}

template <class Cylinder>
void ExpectTightInRandomPoses(const btVector3& half) {
  TightCylinder<Cylinder> tight(half);
  Cylinder bullets(half);
  tight.setMargin(kTokenMargin), bullets.setMargin(kTokenMargin);
  std::mt19937 random(11);
  std::uniform_real_distribution<btScalar> unit(-1, 1);
  for (int i = 0; i < 200; ++i) {
    const btVector3 axis(unit(random), unit(random), unit(random));
    if (axis.length2() < 1e-4) continue;
    ExpectTight(tight, bullets, Pose({unit(random), unit(random), unit(random)}, axis, 180 * unit(random)));
  }
}

TEST(TightCylinder, TouchesTheRoundedCylinderOnEverySideWhicheverItsAxis) {
  ExpectTightInRandomPoses<btCylinderShape>(kToken);
  ExpectTightInRandomPoses<btCylinderShapeX>({kToken.y(), kToken.x(), kToken.z()});
  ExpectTightInRandomPoses<btCylinderShapeZ>({kToken.x(), kToken.z(), kToken.y()});
}

TEST(TightCylinder, IsNarrowerThanBulletsBoxAcrossATurnedToken) {
  // A token lying flat, turned 45 degrees about its axis: the box's corners reach past its rim.
  TightCylinder<btCylinderShape> tight(kToken);
  btCylinderShape bullets(kToken);
  tight.setMargin(kTokenMargin), bullets.setMargin(kTokenMargin);
  const btTransform flat = Pose({0, 0, 0}, {0, 1, 0}, 45);
  btVector3 lo, hi, boxLo, boxHi;
  tight.getAabb(flat, lo, hi);
  bullets.getAabb(flat, boxLo, boxHi);
  EXPECT_NEAR(hi.x(), kToken.x(), 1e-5);
  EXPECT_NEAR(hi.y(), kToken.y(), 1e-5);
  EXPECT_GT(boxHi.x(), hi.x() * 1.25f);
  ExpectTight(tight, bullets, flat);
}

}  // namespace
