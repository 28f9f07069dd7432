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

  btVector3 Vector(float padding) {
    btVector3 v(unit(random), unit(random), unit(random));
    v.m_floats[3] = padding;
    return v;
  }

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
    r.m_appliedImpulse = 0.5f * unit(random);
    r.m_appliedPushImpulse = 0.5f * unit(random);
    r.m_jacDiagABInv = 0.5f + 0.4f * unit(random);
    r.m_rhs = 2 * unit(random);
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

// Bullet's own split row, which it keeps to itself.
struct BulletsSolver : btSequentialImpulseConstraintSolver {
  using btSequentialImpulseConstraintSolver::m_resolveSplitPenetrationImpulse;
};

}  // namespace

// Each row, run by ours and by Bullet's own on the same inputs, leaves the same impulse and the
// same velocity changes, whether it ends within its limits or clamped to one.
TEST_F(Rows, SolveAsBulletsOwnRowsDo) {
  btSequentialImpulseConstraintSolver solver;
  const auto bulletsRow = solver.getScalarConstraintRowSolverGeneric();
  const auto bulletsPushRow = solver.getScalarConstraintRowSolverLowerLimit();
  int clamped = 0, free = 0;
  for (int i = 0; i < 400; ++i) {
    const bool push = i % 2 == 0;
    const btSolverConstraint row = push ? Row(0, BT_LARGE_FLOAT) : Row(-0.3f, 0.3f);
    btSolverBody a = Body(true), b = Body(i % 3 != 0);
    btSolverBody bulletsA = a, bulletsB = b;
    btSolverConstraint bulletsRowCopy = row;
    const btScalar mine = push ? SolvePushRow(a, b, row) : SolveRow(a, b, row);
    const btScalar bullets = (push ? bulletsPushRow : bulletsRow)(bulletsA, bulletsB, bulletsRowCopy);
    SCOPED_TRACE(i);
    EXPECT_NEAR(mine, bullets, 1e-4f * (1 + std::abs(bullets)));
    EXPECT_NEAR(row.m_appliedImpulse, bulletsRowCopy.m_appliedImpulse, 1e-5f);
    ExpectSame(a.m_deltaLinearVelocity, bulletsA.m_deltaLinearVelocity);
    ExpectSame(a.m_deltaAngularVelocity, bulletsA.m_deltaAngularVelocity);
    ExpectSame(b.m_deltaLinearVelocity, bulletsB.m_deltaLinearVelocity);
    ExpectSame(b.m_deltaAngularVelocity, bulletsB.m_deltaAngularVelocity);
    const bool atLimit = row.m_appliedImpulse == row.m_lowerLimit || row.m_appliedImpulse == row.m_upperLimit;
    ++(atLimit ? clamped : free);
  }
  EXPECT_GT(clamped, 50);
  EXPECT_GT(free, 50);
}

// The split row moves the push velocities as Bullet's does, and only them; a row with no
// penetration does nothing.
TEST_F(Rows, SplitAsBulletsOwnRowDoes) {
  const auto bulletsSplitRow = BulletsSolver().m_resolveSplitPenetrationImpulse;
  int clamped = 0, free = 0, idle = 0;
  for (int i = 0; i < 300; ++i) {
    const btSolverConstraint row = Row(0, BT_LARGE_FLOAT);
    btSolverBody a = Body(true), b = Body(i % 3 != 0);
    btSolverBody bulletsA = a, bulletsB = b;
    btSolverConstraint bulletsRowCopy = row;
    const btScalar mine = SolveSplitRow(a, b, row);
    const btScalar bullets = bulletsSplitRow(bulletsA, bulletsB, bulletsRowCopy);
    SCOPED_TRACE(i);
    EXPECT_NEAR(mine, bullets, 1e-4f * (1 + std::abs(bullets)));
    EXPECT_NEAR(row.m_appliedPushImpulse, bulletsRowCopy.m_appliedPushImpulse, 1e-5f);
    EXPECT_EQ(row.m_appliedImpulse, bulletsRowCopy.m_appliedImpulse);
    ExpectSame(a.m_pushVelocity, bulletsA.m_pushVelocity);
    ExpectSame(a.m_turnVelocity, bulletsA.m_turnVelocity);
    ExpectSame(b.m_pushVelocity, bulletsB.m_pushVelocity);
    ExpectSame(b.m_turnVelocity, bulletsB.m_turnVelocity);
    ExpectSame(a.m_deltaLinearVelocity, bulletsA.m_deltaLinearVelocity);
    ExpectSame(b.m_deltaAngularVelocity, bulletsB.m_deltaAngularVelocity);
    if (row.m_rhsPenetration == 0) ++idle;
    else ++(row.m_appliedPushImpulse == row.m_lowerLimit ? clamped : free);
  }
  EXPECT_GT(clamped, 30);
  EXPECT_GT(free, 30);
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
  for (int i = 0; i < 120; ++i) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &SolveRow);
  EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &SolvePushRow);
  EXPECT_EQ(solver.activeSplitRow(), &SolveSplitRow);
  EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 0.5f, 0.05f) << "the ball rests on the floor";
  world.removeRigidBody(&ball);
  world.removeRigidBody(&floor);
}

#endif
