/*
 * Compares FastRowSolver with Bullet's sequential impulse solver on contacts from a falling pile
 * of tokens. The Pile fixture steps its world with a plain Bullet solver; at every sixth step a
 * test gathers the bodies and manifolds, runs two other solvers on them and reads their row and
 * body pools directly. One test compares the rows after setup, within a tolerance, and the other
 * the impulses and velocities after the iterations, exactly. The finishing stage of a solve is
 * left out, and Forget resets the bodies' ids in its place.
 */
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "TokenShapes.h"
#include "engine/physics/ConstraintRows.h"

using engine::physics_detail::FastRowSolver;

namespace {

// A solver with its rows open to the test.
template <class Solver>
struct Open : Solver {
  using Solver::m_tmpSolverBodyPool;
  using Solver::m_tmpSolverContactConstraintPool;
  using Solver::m_tmpSolverContactFrictionConstraintPool;
  // Turns contacts into rows and stops there. Bullet empties the pools when a solve finishes, so
  // leaving that stage out keeps them readable; the next setup fills them anew.
  void SetUp(std::vector<btCollisionObject*>& bodies, std::vector<btPersistentManifold*>& manifolds,
             const btContactSolverInfo& info) {
    this->solveGroupCacheFriendlySetup(bodies.data(), int(bodies.size()), manifolds.data(), int(manifolds.size()),
                                       nullptr, 0, info, nullptr);
  }
  // Needs SetUp first with the same bodies, manifolds and info, because it works on the rows in
  // the pools. Bullet writes impulses back to the contact points at the finishing stage, so they
  // stay unchanged here.
  void Iterate(std::vector<btCollisionObject*>& bodies, std::vector<btPersistentManifold*>& manifolds,
               const btContactSolverInfo& info) {
    this->solveGroupCacheFriendlyIterations(bodies.data(), int(bodies.size()), manifolds.data(), int(manifolds.size()),
                                            nullptr, 0, info, nullptr);
  }
};

// Our rows and our conversion, in Bullet's own loop.
struct BulletsLoop : FastRowSolver {
  // Naming the base class skips FastRowSolver's version of the loop, while its setup and row
  // functions stay in use. A difference from FastRowSolver then comes from the loop alone.
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                     constraints, numConstraints, info, debugDrawer);
  }
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  }
};

void ExpectNear(btScalar mine, btScalar bullets, const char* what) {
  // The tolerance is relative for large values and absolute near zero: 2e-5 at 0, about 0.02 at
  // 1000.
  EXPECT_NEAR(mine, bullets, 2e-5f * (1 + std::abs(bullets))) << what;
}

void ExpectNear(const btVector3& mine, const btVector3& bullets, const char* what) {
  for (int i = 0; i < 3; ++i) ExpectNear(mine[i], bullets[i], what);
}

void ExpectSameRow(const btSolverConstraint& mine, const btSolverConstraint& bullets) {
  ExpectNear(mine.m_contactNormal1, bullets.m_contactNormal1, "normal on a");
  ExpectNear(mine.m_contactNormal2, bullets.m_contactNormal2, "normal on b");
  ExpectNear(mine.m_relpos1CrossNormal, bullets.m_relpos1CrossNormal, "torque axis on a");
  ExpectNear(mine.m_relpos2CrossNormal, bullets.m_relpos2CrossNormal, "torque axis on b");
  ExpectNear(mine.m_angularComponentA, bullets.m_angularComponentA, "angular impulse on a");
  ExpectNear(mine.m_angularComponentB, bullets.m_angularComponentB, "angular impulse on b");
  ExpectNear(mine.m_appliedImpulse, bullets.m_appliedImpulse, "warm start");
  ExpectNear(mine.m_appliedPushImpulse, bullets.m_appliedPushImpulse, "push");
  ExpectNear(mine.m_friction, bullets.m_friction, "friction");
  ExpectNear(mine.m_jacDiagABInv, bullets.m_jacDiagABInv, "effective mass");
  ExpectNear(mine.m_rhs, bullets.m_rhs, "rhs");
  ExpectNear(mine.m_rhsPenetration, bullets.m_rhsPenetration, "penetration rhs");
  ExpectNear(mine.m_cfm, bullets.m_cfm, "cfm");
  ExpectNear(mine.m_lowerLimit, bullets.m_lowerLimit, "lower limit");
  ExpectNear(mine.m_upperLimit, bullets.m_upperLimit, "upper limit");
  // Indices and the contact pointer must match exactly: both solvers read the same manifolds, so
  // equal positions in the pools must stand for the same contact.
  EXPECT_EQ(mine.m_originalContactPoint, bullets.m_originalContactPoint);
  EXPECT_EQ(mine.m_frictionIndex, bullets.m_frictionIndex);
  EXPECT_EQ(mine.m_solverBodyIdA, bullets.m_solverBodyIdA);
  EXPECT_EQ(mine.m_solverBodyIdB, bullets.m_solverBodyIdB);
}

// A dozen tokens thrown onto a table, some bouncy, some slippery, stepped until they pile up.
struct Pile : ::testing::Test {
  Pile() {
    token.setMargin(kTokenMargin);
    table = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &tableShape));
    table->setWorldTransform(Pose({0, -0.5f, 0}));
    table->setRestitution(0.5f);  // tokens bounce off it too
    world.addRigidBody(table.get());
    std::mt19937 random(5);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    btVector3 inertia;
    token.calculateLocalInertia(1, inertia);
    for (int i = 0; i < 12; ++i) {
      auto& t = tokens.emplace_back(
          std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &token, inertia)));
      // Starting heights are spread from 0.4 to 0.4 + 0.35 * 11 = 4.25, so the tokens reach the
      // pile at different times.
      t->setWorldTransform(Pose({0.8f * unit(random), 0.4f + 0.35f * i, 0.8f * unit(random)},
                                {unit(random), 1, unit(random)}, 90 * unit(random)));
      t->setLinearVelocity({unit(random), -2 * std::abs(unit(random)), unit(random)});
      t->setAngularVelocity({3 * unit(random), 3 * unit(random), 3 * unit(random)});
      // Tokens 0, 3, 6 and 9 bounce, and 0, 4 and 8 slip. Bullet multiplies the restitutions of a
      // pair by default, so a bouncy token meets the table at 0.6 * 0.5 = 0.3, and a token with 0
      // does not bounce at all.
      t->setRestitution(i % 3 == 0 ? 0.6f : 0);
      t->setFriction(i % 4 == 0 ? 0.1f : 0.7f);
      world.addRigidBody(t.get());
    }
  }
  ~Pile() override {
    // The bodies are destroyed before the world, as they are declared after it, so they must be
    // taken out of it here.
    for (auto& t : tokens) world.removeRigidBody(t.get());
    world.removeRigidBody(table.get());
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  // A plain Bullet solver moves the pile, so the sampled contacts do not depend on the solver
  // under test.
  btSequentialImpulseConstraintSolver stepper;
  // Declared after the parts it points to, so that it is destroyed before them.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &stepper, &config};
  // The tokens and the manifolds that touch them, as an island hands them to the solver.
  void Island(std::vector<btCollisionObject*>& bodies, std::vector<btPersistentManifold*>& manifolds) {
    // The table is left out, since Bullet's islands hold no static bodies; the solver meets it
    // through the manifolds.
    for (auto& t : tokens) bodies.push_back(t.get());
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0)
        manifolds.push_back(dispatcher.getManifoldByIndexInternal(i));
  }
  // The bodies' companion ids, which a setup sets, back as a solve's end leaves them.
  void Forget() {
    // -1 means that a body has no place in a solver's body pool. An id left from one solver would
    // be an index into that solver's pool, not the next one's.
    for (auto& t : tokens) t->setCompanionId(-1);
    table->setCompanionId(-1);
  }

  btCylinderShape token{kToken};
  btBoxShape tableShape{btVector3(4, 0.5f, 4)};
  std::unique_ptr<btRigidBody> table;
  std::vector<std::unique_ptr<btRigidBody>> tokens;
};

}  // namespace

// Every contact and friction row, and the bodies' warm-started velocities, come out of our
// conversion as out of Bullet's, for contacts touching and not yet touching, bouncing or not,
// overlapping deep enough to push out at once or by the split impulse.
TEST_F(Pile, ContactRowsAreBulletsOwn) {
  Open<btSequentialImpulseConstraintSolver> bullets;
  Open<FastRowSolver> mine;
  btContactSolverInfo& info = world.getSolverInfo();
  int rows = 0, apart = 0, split = 0, bouncing = 0;
  for (int step = 0; step < 90; ++step) {
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    // Samples steps 5, 11 and so on up to 89, which makes 15 samples over one and a half seconds.
    if (step % 6 != 5) continue;
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    Island(bodies, manifolds);
    for (const bool warm : {true, false}) {
      // info is the world's own, so the mode set last, the cold one, also drives the world's steps
      // until the next sample.
      info.m_solverMode = warm ? SOLVER_USE_WARMSTARTING | SOLVER_SIMD : SOLVER_SIMD;
      SCOPED_TRACE(testing::Message() << "step " << step << (warm ? ", warm started" : ", cold"));
      bullets.SetUp(bodies, manifolds, info);
      const btConstraintArray bulletsContacts = bullets.m_tmpSolverContactConstraintPool;
      const btConstraintArray bulletsFriction = bullets.m_tmpSolverContactFrictionConstraintPool;
      std::vector<btVector3> bulletsBodies;  // each body's linear and angular velocity change
      // Body i's linear change lands at 2 * i and its angular change at 2 * i + 1, hence the
      // doubled size checked below.
      for (int i = 0; i < bullets.m_tmpSolverBodyPool.size(); ++i)
        bulletsBodies.insert(bulletsBodies.end(), {bullets.m_tmpSolverBodyPool[i].m_deltaLinearVelocity,
                                                   bullets.m_tmpSolverBodyPool[i].m_deltaAngularVelocity});
      mine.SetUp(bodies, manifolds, info);
      ASSERT_EQ(mine.m_tmpSolverContactConstraintPool.size(), bulletsContacts.size());
      ASSERT_EQ(mine.m_tmpSolverContactFrictionConstraintPool.size(), bulletsFriction.size());
      ASSERT_EQ(2 * std::size_t(mine.m_tmpSolverBodyPool.size()), bulletsBodies.size());
      for (int i = 0; i < bulletsContacts.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "contact " << i);
        const btSolverConstraint& c = bulletsContacts[i];
        ExpectSameRow(mine.m_tmpSolverContactConstraintPool[i], c);
        const auto& point = *static_cast<const btManifoldPoint*>(c.m_originalContactPoint);
        ++rows;
        apart += point.getDistance() > 0;
        // Bullet fills this in when an overlap is deeper than the split impulse threshold;
        // shallower overlaps are pushed out through m_rhs.
        split += c.m_rhsPenetration != 0;
        bouncing += point.m_combinedRestitution > 0 && c.m_rhs > 0;
      }
      for (int i = 0; i < bulletsFriction.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "friction " << i);
        ExpectSameRow(mine.m_tmpSolverContactFrictionConstraintPool[i], bulletsFriction[i]);
      }
      for (int i = 0; i < mine.m_tmpSolverBodyPool.size(); ++i) {
        ExpectNear(mine.m_tmpSolverBodyPool[i].m_deltaLinearVelocity, bulletsBodies[2 * i], "body");
        ExpectNear(mine.m_tmpSolverBodyPool[i].m_deltaAngularVelocity, bulletsBodies[2 * i + 1], "body");
      }
      Forget();
    }
  }
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  // These minimums keep the comparison from passing on samples that lack the cases it is meant to
  // cover.
  EXPECT_GT(rows, 200);
  EXPECT_GT(apart, 10);
  EXPECT_GT(split, 10);
  EXPECT_GT(bouncing, 0);
}

// Our loops over the rows, the solve's and the split impulse's, do what Bullet's do with the
// same rows, to the last bit.
TEST_F(Pile, IteratesAsBulletsLoopDoes) {
  Open<BulletsLoop> bullets;
  Open<FastRowSolver> mine;
  const btContactSolverInfo& info = world.getSolverInfo();
  int compared = 0, overlapping = 0;
  for (int step = 0; step < 90; ++step) {
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    if (step % 6 != 5) continue;
    SCOPED_TRACE(testing::Message() << "step " << step);
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    Island(bodies, manifolds);
    // Each solver runs setup and iterations in full before the other begins, from the same contact
    // points. Forget between them keeps the first one's ids from the second.
    bullets.SetUp(bodies, manifolds, info);
    bullets.Iterate(bodies, manifolds, info);
    Forget();
    mine.SetUp(bodies, manifolds, info);
    mine.Iterate(bodies, manifolds, info);
    Forget();
    ASSERT_EQ(mine.m_tmpSolverContactConstraintPool.size(), bullets.m_tmpSolverContactConstraintPool.size());
    for (int i = 0; i < mine.m_tmpSolverContactConstraintPool.size(); ++i) {
      // Exact equality is possible because both start from the same rows and use the same row
      // functions. Rows are solved one after another on shared velocities, so a different order
      // would show here.
      EXPECT_EQ(mine.m_tmpSolverContactConstraintPool[i].m_appliedImpulse,
                bullets.m_tmpSolverContactConstraintPool[i].m_appliedImpulse);
      EXPECT_EQ(mine.m_tmpSolverContactConstraintPool[i].m_appliedPushImpulse,
                bullets.m_tmpSolverContactConstraintPool[i].m_appliedPushImpulse);
    }
    for (int i = 0; i < mine.m_tmpSolverContactFrictionConstraintPool.size(); ++i)
      EXPECT_EQ(mine.m_tmpSolverContactFrictionConstraintPool[i].m_appliedImpulse,
                bullets.m_tmpSolverContactFrictionConstraintPool[i].m_appliedImpulse);
    for (int i = 0; i < mine.m_tmpSolverBodyPool.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(mine.m_tmpSolverBodyPool[i].m_deltaLinearVelocity[k], bullets.m_tmpSolverBodyPool[i].m_deltaLinearVelocity[k]);
        EXPECT_EQ(mine.m_tmpSolverBodyPool[i].m_deltaAngularVelocity[k], bullets.m_tmpSolverBodyPool[i].m_deltaAngularVelocity[k]);
        // Push and turn velocities hold what the split impulse adds, apart from the real velocity,
        // so that loop is compared too.
        EXPECT_EQ(mine.m_tmpSolverBodyPool[i].m_pushVelocity[k], bullets.m_tmpSolverBodyPool[i].m_pushVelocity[k]);
        EXPECT_EQ(mine.m_tmpSolverBodyPool[i].m_turnVelocity[k], bullets.m_tmpSolverBodyPool[i].m_turnVelocity[k]);
      }
    compared += mine.m_tmpSolverContactConstraintPool.size();
    for (int i = 0; i < mine.m_tmpSolverContactConstraintPool.size(); ++i)
      overlapping += mine.m_tmpSolverContactConstraintPool[i].m_rhsPenetration != 0;
  }
  EXPECT_GT(compared, 200);
  // Rows with a penetration part give the split impulse loop its work; without them its results
  // would match trivially.
  EXPECT_GT(overlapping, 10);
}
