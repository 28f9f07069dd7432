#include "engine/physics/FaceContacts.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

using engine::physics_detail::FaceContacts;
using engine::physics_detail::FlatFaceContacts;

namespace {

// A token as the heap makes it: radius 0.6, thickness 0.34, its rim rounded by the margin.
const btVector3 kToken(0.6f, 0.17f, 0.6f);
constexpr btScalar kTokenMargin = 0.136f;

// The table: a slab whose top face is at y = 0.
const btVector3 kTable(7, 0.5f, 9);
// Bullet's contact breaking distance.
constexpr btScalar kReach = 0.02f;

btTransform TablePose() { return btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)); }

btTransform Pose(btVector3 at, btVector3 axis = {1, 0, 0}, btScalar degrees = 0) {
  return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), at);
}

// Signed distance from a point to a cylinder or box, margin included: the shapes as Bullet
// collides them, written out apart from the code under test.
btScalar SignedDistance(const btConvexShape& shape, const btTransform& pose, const btVector3& world) {
  const btVector3 p = pose.invXform(world);
  btVector3 outside;
  btScalar inside;
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const btVector3 q = p.absolute() - static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
    outside = btVector3(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
    inside = std::min(q[q.maxAxis()], btScalar(0));
  } else {
    const auto& c = static_cast<const btCylinderShape&>(shape);
    const int up = c.getUpAxis();
    const btVector3 h = c.getHalfExtentsWithoutMargin();
    const btScalar across = std::sqrt(p[(up + 1) % 3] * p[(up + 1) % 3] + p[(up + 2) % 3] * p[(up + 2) % 3]);
    const btScalar qa = across - h[(up + 1) % 3], qu = std::abs(p[up]) - h[up];
    outside = btVector3(std::max(qa, btScalar(0)), std::max(qu, btScalar(0)), 0);
    inside = std::min(std::max(qa, qu), btScalar(0));
  }
  return outside.length() + inside - shape.getMargin();
}

// Each contact joins a point on b to one on a, the distance apart along the normal: exactly for
// the nearest, and within a hair for the others (a rounded rim tilted by the little that still
// counts as lying flat).
void ExpectOnBothSurfaces(const FaceContacts& found, const btConvexShape& a, const btTransform& pa,
                          const btConvexShape& b, const btTransform& pb) {
  for (int i = 0; i < found.count; ++i) {
    const auto& c = found.points[i];
    const btScalar tolerance = i == 0 ? 1e-5f : 2e-4f;
    EXPECT_NEAR(c.normalOnB.length(), 1, 1e-5);
    EXPECT_NEAR(SignedDistance(b, pb, c.pointOnB), 0, tolerance) << "point " << i;
    EXPECT_NEAR(SignedDistance(a, pa, c.pointOnB + c.normalOnB * c.distance), 0, tolerance) << "point " << i;
    EXPECT_LE(c.distance, found.points[0].distance + kReach) << "point " << i << " lies flat with the nearest";
  }
}

}  // namespace

TEST(FaceContacts, ATokenOnTheTableOrAnotherTokenRestsOnItsRimOrOnItsLowestPoint) {
  btCylinderShape token(kToken), plate(btVector3(1.5f, 0.17f, 1.5f));
  token.setMargin(kTokenMargin), plate.setMargin(kTokenMargin);
  const btBoxShape table(kTable);
  struct Case {
    const char* what;
    const btConvexShape& below;
    btTransform belowPose;
    btTransform tokenPose;
    int points;         // 0: not a face contact
    btScalar distance;  // of the nearest point
  };
  const btTransform stackBase = Pose({0, 0.17f, 0});
  const Case cases[] = {
      {"lying flat on the table", table, TablePose(), Pose({1, 0.17f, 2}), 4, 0},
      {"lying flat, a little above", table, TablePose(), Pose({1, 0.18f, 2}), 4, 0.01f},
      {"lying flat, sunk a little", table, TablePose(), Pose({1, 0.16f, 2}), 4, -0.01f},
      {"tilted on the table", table, TablePose(), Pose({0, 0.4f, 0}, {1, 0, 0}, 30), 1,
       0.4f - 0.464f * 0.5f - 0.034f * 0.866f - 0.136f},
      {"standing on its rim", table, TablePose(), Pose({0, 0.6f, 0}, {1, 0, 0}, 90), 1, 0},
      {"lying flat on a wide token", plate, stackBase, Pose({0.3f, 0.51f, 0.2f}), 4, 0},
      {"tilted on a wide token", plate, stackBase, Pose({0.3f, 0.67f, 0.2f}, {0, 0, 1}, 20), 1,
       0.67f - 0.34f - 0.464f * 0.342f - 0.034f * 0.94f - 0.136f},
      {"rim to rim, side by side", token, stackBase, Pose({1.2f, 0.17f, 0}), 0, 0},
      {"cores overlapping", token, stackBase, Pose({0.2f, 0.2f, 0}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = FlatFaceContacts(token, c.tokenPose, c.below, c.belowPose, kReach);
    if (c.points == 0) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count, c.points);
    EXPECT_NEAR(found->points[0].distance, c.distance, 1e-4);
    EXPECT_NEAR(found->points[0].normalOnB.dot(c.belowPose.getBasis().getColumn(1)), 1, 1e-5) << "up, out of the face";
    ExpectOnBothSurfaces(*found, token, c.tokenPose, c.below, c.belowPose);
    // The same pair the other way round: the same contacts, seen from the other side.
    const auto swapped = FlatFaceContacts(c.below, c.belowPose, token, c.tokenPose, kReach);
    ASSERT_TRUE(swapped);
    EXPECT_NEAR(swapped->points[0].distance, c.distance, 1e-4);
    ExpectOnBothSurfaces(*swapped, c.below, c.belowPose, token, c.tokenPose);
  }
}

// Wherever it answers, the nearest contact is the shapes' true distance: checked against points
// sampled over the token's whole surface.
TEST(FaceContacts, TheNearestContactIsTheTrueDistanceForTokensInAnyPose) {
  btCylinderShape a(kToken), b(kToken);
  a.setMargin(kTokenMargin), b.setMargin(kTokenMargin);
  const btBoxShape table(kTable);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  int answered = 0;
  for (int i = 0; i < 300; ++i) {
    const bool onTable = i % 2 == 0;
    const btConvexShape& below = onTable ? static_cast<const btConvexShape&>(table) : b;
    const btTransform belowPose =
        onTable ? TablePose() : Pose({0, 0, 0}, {unit(random), unit(random), unit(random)}, 10 * unit(random));
    const btTransform pose = Pose({unit(random), 0.4f + 0.15f * unit(random), unit(random)},
                                  {unit(random), unit(random), unit(random)}, 30 * unit(random));
    const auto found = FlatFaceContacts(a, pose, below, belowPose, kReach);
    if (!found) continue;
    ++answered;
    ExpectOnBothSurfaces(*found, a, pose, below, belowPose);
    // Points on a's surface: its rim pushed out by the margin, and its two flat faces.
    const btVector3 core = kToken - btVector3(kTokenMargin, kTokenMargin, kTokenMargin);
    btScalar nearest = BT_LARGE_FLOAT;
    for (int s = 0; s < 72; ++s) {
      const btScalar angle = SIMD_2_PI * btScalar(s) / 72, c = std::cos(angle), sn = std::sin(angle);
      for (int t = 0; t <= 36; ++t) {
        const btScalar tilt = SIMD_PI * btScalar(t) / 36 - SIMD_HALF_PI;
        const btVector3 out(c * std::cos(tilt), std::sin(tilt), sn * std::cos(tilt));
        const btVector3 rim(c * core.x(), out.y() < 0 ? -core.y() : core.y(), sn * core.z());
        nearest = std::min(nearest, SignedDistance(below, belowPose, pose(rim + out * kTokenMargin)));
      }
      for (int k = 0; k < 24; ++k)
        for (btScalar end : {-1, 1}) {
          const btScalar r = btScalar(k) / 24;
          const btVector3 face(c * core.x() * r, end * kToken.y(), sn * core.z() * r);
          nearest = std::min(nearest, SignedDistance(below, belowPose, pose(face)));
        }
    }
    if (found->count == 0) {
      EXPECT_GT(nearest, kReach) << "answered apart";
      continue;
    }
    EXPECT_LE(found->points[0].distance, nearest + 1e-4) << "a nearer point of the token was missed";
    // Deeper than a margin, a sampled point reads as near the far face of a thin token; the
    // contact's depth is along the face, as Bullet's own search reports it.
    if (found->points[0].distance > -kTokenMargin) {
      EXPECT_NEAR(found->points[0].distance, nearest, 5e-3);
    }
  }
  EXPECT_GT(answered, 100) << "most of these poses lie over a face";
}
