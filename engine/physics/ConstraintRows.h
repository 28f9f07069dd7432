#pragma once
// The solver's inner loop: one contact or friction row applied to its two bodies. Bullet as
// packaged for the desktop solves rows one float at a time; a settling heap spends a quarter of its
// step there. These do the same sums four lanes at a time, where the build has SSE2.
#include <vector>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

#if defined(__SSE2__)
// A row limited on both sides (friction), and a row that only pushes (contact), as Bullet's own
// row functions: the applied impulse moves by the row's correction, clamped to its limits, and
// both bodies' velocity changes take it. Returns the velocity correction.
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
btScalar SolvePushRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
// A contact row's split impulse: the same push from the row's penetration alone, into the
// bodies' push velocities, which move them out of the overlap and are then forgotten.
btScalar SolveSplitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
#endif

// Bullet's solver, with these rows where the build has them. Bullet sets its rows again whenever
// the solver's mode changes, at the start of a solve; they are put back after it. Plain contacts
// are made into rows here (ContactSetup.cpp), and an island of contacts alone is swept by a
// loop that calls these rows directly, in Bullet's order.
class FastRowSolver : public btSequentialImpulseConstraintSolver {
 public:
  btSingleConstraintRowSolver activeSplitRow() const { return m_resolveSplitPenetrationImpulse; }

 protected:
  // Bullet's, with ConvertPlainContact for each manifold it can take.
  void convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) override;
  // One sweep over the rows.
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  // The split impulse's sweeps, over the rows that overlap.
  void solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  // The rows of a manifold whose contacts and bodies use nothing but plain friction and
  // restitution.
  void ConvertPlainContact(btPersistentManifold& manifold, const btContactSolverInfo& info);

  std::vector<const btSolverConstraint*> overlapping_;  // kept: a solve's rows that overlap
};

}  // namespace engine::physics_detail
