#include "engine/physics/FaceContacts.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "TokenShapes.h"

using engine::physics_detail::FaceContacts;
using engine::physics_detail::FlatFaceContacts;

namespace {

// The table: a slab whose top face is at y = 0.
const btVector3 kTable(7, 0.5f, 9);
// Bullet's contact breaking distance.
constexpr btScalar kReach = 0.02f;

btTransform TablePose() { return btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)); }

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
    const btScalar nearest = SampledDistance(pose, below, belowPose);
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
