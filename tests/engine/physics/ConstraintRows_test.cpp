/*
 * Checks the SSE2 constraint rows against Bullet's own, and that FastRowSolver goes on using them.
 * The fixture makes random solver bodies and rows; each set is copied and solved once by our
 * function and once by Bullet's, and then the returned impulse, the accumulated impulses and the
 * velocities are compared. Counters of clamped, free and idle rows make the test fail if the
 * random input stops reaching those paths. Without SSE2 nothing here is compiled.
 */
#include "engine/physics/ConstraintRows.h"

#if defined(__SSE2__)

#include <cmath>
#include <random>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

using engine::physics_detail::FastRowSolver;
using engine::physics_detail::SolvePushRow;
using engine::physics_detail::SolveRow;
using engine::physics_detail::SolveSplitRow;

namespace {

struct Rows : ::testing::Test {
  std::mt19937 random{3};
  std::uniform_real_distribution<float> unit{-1.0f, 1.0f};
  btRigidBody::btRigidBodyConstructionInfo info{1, nullptr, nullptr};
  btRigidBody original{info};  // only its presence matters to a row

  // The padding is the fourth float, which SSE code loads with the other three. Velocities carry 7
  // there to reveal a write, and row and factor vectors carry NAN so that a sum over all four
  // lanes spoils the result.
  btVector3 Vector(float padding) {
    btVector3 v(unit(random), unit(random), unit(random));
    v.m_floats[3] = padding;
    return v;
  }

  // A null m_originalBody is how Bullet marks a body that takes no impulse, such as static ground,
  // so a row must leave its velocities alone.
  btSolverBody Body(bool moving) {
    btSolverBody b;
    b.m_deltaLinearVelocity = Vector(7), b.m_deltaAngularVelocity = Vector(7);
    b.m_pushVelocity = Vector(7), b.m_turnVelocity = Vector(7);
    b.m_linearFactor = Vector(NAN), b.m_angularFactor = Vector(NAN);
    b.internalSetInvMass(Vector(NAN));
    b.m_originalBody = moving ? &original : nullptr;
    return b;
  }

  btSolverConstraint Row(float lower, float upper) {
    btSolverConstraint r;
    r.m_contactNormal1 = Vector(NAN), r.m_relpos1CrossNormal = Vector(NAN), r.m_angularComponentA = Vector(NAN);
    r.m_contactNormal2 = Vector(NAN), r.m_relpos2CrossNormal = Vector(NAN), r.m_angularComponentB = Vector(NAN);
    // Starts within 0.5 of zero, so a friction row, limited to 0.3 either way, may begin outside
    // its limits.
    r.m_appliedImpulse = 0.5f * unit(random);
    r.m_appliedPushImpulse = 0.5f * unit(random);
    r.m_jacDiagABInv = 0.5f + 0.4f * unit(random);
    r.m_rhs = 2 * unit(random);
    // About one row in ten gets 0, the value at which a split row has nothing to do.
    r.m_rhsPenetration = unit(random) < -0.8f ? 0 : 2 * unit(random);
    r.m_cfm = 0.1f * unit(random);
    r.m_lowerLimit = lower, r.m_upperLimit = upper;
    return r;
  }
};

void ExpectSame(const btVector3& mine, const btVector3& bullets) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(mine[i], bullets[i], 1e-5f * (1 + std::abs(bullets[i])));
  EXPECT_EQ(mine.m_floats[3], 7) << "the padding lane is left alone";
}

// Bullet's solver, with its own split row open to the test.
struct BulletsSolver : btSequentialImpulseConstraintSolver {
  using btSequentialImpulseConstraintSolver::m_resolveSplitPenetrationImpulse;
};

}  // namespace

// Each row, run by ours and by Bullet's own on the same inputs, leaves the same impulses and the
// same velocity changes, whether it ends within its limits or clamped to one; a split row moves
// only the push velocities, and does nothing where the row does not overlap.
TEST_F(Rows, SolveAsBulletsOwnRowsDo) {
  BulletsSolver solver;
  struct Kind {
    const char* name;
    btSingleConstraintRowSolver mine, bullets;
    float lower, upper;
    int clamped = 0, free = 0;
  };
  Kind kinds[] = {{"friction", SolveRow, solver.getScalarConstraintRowSolverGeneric(), -0.3f, 0.3f},
                  {"contact", SolvePushRow, solver.getScalarConstraintRowSolverLowerLimit(), 0, BT_LARGE_FLOAT},
                  {"split", SolveSplitRow, solver.m_resolveSplitPenetrationImpulse, 0, BT_LARGE_FLOAT}};
  int idle = 0;
  for (int i = 0; i < 900; ++i) {
    // Kinds change with every row and b is fixed in every fourth, so over 12 rows each kind meets
    // a fixed b once.
    Kind& kind = kinds[i % 3];
    const btSolverConstraint row = Row(kind.lower, kind.upper);
    btSolverBody a = Body(true), b = Body(i % 4 != 0);
    btSolverBody bulletsA = a, bulletsB = b;
    // The impulses can be written even through a const row, as Bullet declares them mutable, so
    // this copy has to be made before ours runs.
    btSolverConstraint bulletsRowCopy = row;
    const btScalar mine = kind.mine(a, b, row);
    const btScalar bullets = kind.bullets(bulletsA, bulletsB, bulletsRowCopy);
    SCOPED_TRACE(testing::Message() << kind.name << " " << i);
    EXPECT_NEAR(mine, bullets, 1e-4f * (1 + std::abs(bullets)));
    EXPECT_NEAR(row.m_appliedImpulse, bulletsRowCopy.m_appliedImpulse, 1e-5f);
    EXPECT_NEAR(row.m_appliedPushImpulse, bulletsRowCopy.m_appliedPushImpulse, 1e-5f);
    for (const auto velocity : {&btSolverBody::m_deltaLinearVelocity, &btSolverBody::m_deltaAngularVelocity,
                                &btSolverBody::m_pushVelocity, &btSolverBody::m_turnVelocity}) {
      ExpectSame(a.*velocity, bulletsA.*velocity);
      ExpectSame(b.*velocity, bulletsB.*velocity);
    }
    const bool split = kind.mine == SolveSplitRow;
    if (split && row.m_rhsPenetration == 0) {
      ++idle;
      continue;
    }
    const btScalar impulse = split ? row.m_appliedPushImpulse : row.m_appliedImpulse;
    // Clamping stores the limit itself, so an exact comparison is enough to tell the two outcomes
    // apart.
    ++(impulse == row.m_lowerLimit || impulse == row.m_upperLimit ? kind.clamped : kind.free);
  }
  for (const Kind& kind : kinds) {
    EXPECT_GT(kind.clamped, 30) << kind.name;
    EXPECT_GT(kind.free, 30) << kind.name;
  }
  EXPECT_GT(idle, 10);
}

// Bullet sets its own rows at a solve's start; the solver keeps these through a world's steps.
TEST(FastRowSolver, KeepsItsRowsThroughAWorldsSteps) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  FastRowSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  btBoxShape ground(btVector3(5, 0.5f, 5));
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground));
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, inertia));
  ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)));
  world.addRigidBody(&floor);
  world.addRigidBody(&ball);
  // With 0 as the maximum of substeps Bullet takes the given time as one step, so this is 120
  // steps, or two seconds.
  for (int i = 0; i < 120; ++i) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &SolveRow);
  EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &SolvePushRow);
  EXPECT_EQ(solver.activeSplitRow(), &SolveSplitRow);
  EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 0.5f, 0.05f) << "the ball rests on the floor";
  // The bodies are destroyed before the world, being declared after it, so they have to leave it
  // first.
  world.removeRigidBody(&ball);
  world.removeRigidBody(&floor);
}

#endif
