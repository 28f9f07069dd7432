#include "engine/physics/CylinderContact.h"

#include <random>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "TokenShapes.h"

using engine::physics_detail::CylinderContact;
using engine::physics_detail::FaceContacts;
using engine::physics_detail::kCylinderTolerance;

namespace {

constexpr btScalar kReach = 0.02f;

struct Tokens : ::testing::Test {
  Tokens() { a.setMargin(kTokenMargin), b.setMargin(kTokenMargin); }
  btCylinderShape a{kToken}, b{kToken};
};

// The contact joins a point on b to one on a, the distance apart along the normal, to within the
// search's tolerance (the normal of a nearly nearest pair is a hair off the surfaces').
void ExpectOnBothSurfaces(const FaceContacts& found, const btConvexShape& a, const btTransform& pa,
                          const btConvexShape& b, const btTransform& pb) {
  ASSERT_EQ(found.count, 1);
  const auto& c = found.points[0];
  EXPECT_NEAR(c.normalOnB.length(), 1, 1e-5);
  EXPECT_NEAR(SignedDistance(b, pb, c.pointOnB), 0, kCylinderTolerance);
  EXPECT_NEAR(SignedDistance(a, pa, c.pointOnB + c.normalOnB * c.distance), 0, kCylinderTolerance);
}

// The distance Bullet's general search finds: the distance of a pair of surface points it found,
// so never less than the true one.
btScalar BulletDistance(const btConvexShape& a, const btTransform& pa, const btConvexShape& b, const btTransform& pb) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector search(&a, &b, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = pa;
  input.m_transformB = pb;
  btPointCollector result;
  search.getClosestPoints(input, result, nullptr);
  return result.m_hasResult ? result.m_distance : BT_LARGE_FLOAT;
}

}  // namespace

TEST_F(Tokens, RimsAndSidesMeetAtTheirTrueDistance) {
  struct Case {
    const char* what;
    btTransform poseA, poseB;
    btScalar distance;
    btVector3 normal;  // from b towards a
  };
  const btVector3 x(1, 0, 0), z(0, 0, 1);
  const Case cases[] = {
      {"lying side by side, rim to rim", Pose({0, 0, 0}), Pose({1.21f, 0, 0}), 0.01f, {-1, 0, 0}},
      {"lying side by side, touching", Pose({0, 0, 0}), Pose({1.2f, 0, 0}), 0, {-1, 0, 0}},
      {"standing crossed, rim on rim", Pose({0, 0, 0}, z, 90), Pose({0, 1.205f, 0}, x, 90), 0.005f, {0, -1, 0}},
      {"standing, its face to the other's side", Pose({0, 0, 0}), Pose({0.785f, 0, 0}, z, 90), 0.015f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const btVector3& start : {c.poseB.getOrigin(), c.poseA.getOrigin(), btVector3(5, -3, 2)}) {
      const auto found = CylinderContact(a, c.poseA, b, c.poseB, kReach, start);
      ASSERT_TRUE(found);
      ExpectOnBothSurfaces(*found, a, c.poseA, b, c.poseB);
      EXPECT_NEAR(found->points[0].distance, c.distance, kCylinderTolerance);
      EXPECT_NEAR(found->points[0].normalOnB.dot(c.normal), 1, 1e-3);
    }
  }
}

TEST_F(Tokens, FarApartIsAnAnswerWithoutContactsAndOverlappingCoresAreNone) {
  const auto apart = CylinderContact(a, Pose({0, 0, 0}), b, Pose({1.3f, 0.2f, 0}, {1, 1, 0}, 40), kReach, btVector3(0, 0, 0));
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->count, 0);
  EXPECT_FALSE(CylinderContact(a, Pose({0, 0, 0}), b, Pose({0.3f, 0.05f, 0}, {0, 0, 1}, 10), kReach, btVector3(0, 0, 0)))
      << "touching cores are Bullet's to resolve";
}

// Wherever it answers, its distance is the shapes' true distance: no more than that of any point
// sampled over a's whole surface, nor than Bullet's search finds, for pairs in any pose near
// touching.
TEST_F(Tokens, AnAnswerIsTheTrueDistanceForTokensInAnyPose) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1, 1);
  int answered = 0, touching = 0;
  for (int i = 0; i < 300; ++i) {
    const btTransform poseB = Pose({0, 0, 0}, {unit(random), unit(random), unit(random)}, 180 * unit(random));
    btTransform poseA = Pose({0, 0, 0}, {unit(random), unit(random), unit(random)}, 180 * unit(random));
    // Moved out along a random line until the pair is just within reach.
    const btVector3 line = btVector3(unit(random), unit(random), unit(random)).normalized();
    btScalar out = 0;
    while (BulletDistance(a, poseA, b, poseB) < 0.01f * unit(random) + 0.005f) {
      out += 0.01f;
      poseA.setOrigin(line * out);
    }
    const auto found = CylinderContact(a, poseA, b, poseB, kReach, poseB.getOrigin());
    if (!found) {
      ++touching;
      continue;
    }
    const btScalar nearest = SampledDistance(poseA, b, poseB);
    if (found->count == 0) {
      EXPECT_GT(nearest, kReach - kCylinderTolerance) << "answered apart, pose " << i;
      continue;
    }
    ++answered;
    ExpectOnBothSurfaces(*found, a, poseA, b, poseB);
    EXPECT_LE(found->points[0].distance, nearest + kCylinderTolerance) << "a nearer point was missed, pose " << i;
    EXPECT_LE(found->points[0].distance, BulletDistance(a, poseA, b, poseB) + kCylinderTolerance) << "pose " << i;
  }
  EXPECT_GT(answered, 250) << touching << " left to Bullet";
}
