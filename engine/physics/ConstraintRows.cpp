#include "engine/physics/ConstraintRows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if defined(__SSE2__)

namespace {

// Bullet as packaged aligns its vectors to four bytes only.
__m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }

// The velocity changes a row reads and moves: the solve's, or the split impulse's pushes, which
// move a body out of an overlap without adding to its velocity.
using Velocity = btVector3 btSolverBody::*;
constexpr Velocity kLinear = &btSolverBody::m_deltaLinearVelocity, kAngular = &btSolverBody::m_deltaAngularVelocity;
constexpr Velocity kPush = &btSolverBody::m_pushVelocity, kTurn = &btSolverBody::m_turnVelocity;

// The change of the row's relative velocity since the solve began (its Jacobian times the
// bodies' velocity changes), as one sum over the first three lanes.
template <Velocity kLin, Velocity kAng>
float VelocityChange(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& row) {
  __m128 sum = _mm_add_ps(_mm_mul_ps(Load(row.m_contactNormal1), Load(a.*kLin)),
                          _mm_mul_ps(Load(row.m_relpos1CrossNormal), Load(a.*kAng)));
  sum = _mm_add_ps(sum, _mm_mul_ps(Load(row.m_contactNormal2), Load(b.*kLin)));
  sum = _mm_add_ps(sum, _mm_mul_ps(Load(row.m_relpos2CrossNormal), Load(b.*kAng)));
  // x + y + z: the fourth lane is padding and may hold anything.
  const __m128 yx = _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 2, 0, 1));
  const __m128 zz = _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(sum, yx), zz));
}

template <Velocity kLin, Velocity kAng>
void Apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;
  const __m128 scale = _mm_set1_ps(impulse);
  // The padding lanes of the products are zeroed, so the velocity changes keep theirs.
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  const __m128 linear = _mm_mul_ps(_mm_mul_ps(Load(normal), Load(body.internalGetInvMass())), Load(body.m_linearFactor));
  const __m128 turn = _mm_mul_ps(Load(angular), Load(body.m_angularFactor));
  _mm_storeu_ps((body.*kLin).m_floats, _mm_add_ps(Load(body.*kLin), _mm_and_ps(_mm_mul_ps(linear, scale), xyz)));
  _mm_storeu_ps((body.*kAng).m_floats, _mm_add_ps(Load(body.*kAng), _mm_and_ps(_mm_mul_ps(turn, scale), xyz)));
}

// A row's step: its impulse (the solve's, or the split impulse's push) moves by the row's
// correction, clamped to its limits, and both bodies' velocity changes take it.
template <bool kUpperLimit, bool kSplit = false>
btScalar Solve(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  constexpr Velocity kLin = kSplit ? kPush : kLinear, kAng = kSplit ? kTurn : kAngular;
  auto& impulse = kSplit ? row.m_appliedPushImpulse : row.m_appliedImpulse;  // Bullet keeps these mutable
  const btScalar applied = impulse;
  btScalar delta = (kSplit ? row.m_rhsPenetration : row.m_rhs) - applied * row.m_cfm -
                   VelocityChange<kLin, kAng>(a, b, row) * row.m_jacDiagABInv;
  const btScalar sum = applied + delta;
  if (sum < row.m_lowerLimit) {
    delta = row.m_lowerLimit - applied;
    impulse = row.m_lowerLimit;
  } else if (kUpperLimit && sum > row.m_upperLimit) {
    delta = row.m_upperLimit - applied;
    impulse = row.m_upperLimit;
  } else {
    impulse = sum;
  }
  Apply<kLin, kAng>(a, row.m_contactNormal1, row.m_angularComponentA, delta);
  Apply<kLin, kAng>(b, row.m_contactNormal2, row.m_angularComponentB, delta);
  return delta / row.m_jacDiagABInv;
}

}  // namespace

btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) { return Solve<true>(a, b, row); }

btScalar SolvePushRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  return Solve<false>(a, b, row);
}

btScalar SolveSplitRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
  if (row.m_rhsPenetration == 0) return 0;  // not overlapping
  return Solve<false, true>(a, b, row);
}

#endif

btScalar FastRowSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                             btPersistentManifold** manifolds, int numManifolds,
                                             btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#if defined(__SSE2__)
  // Contacts and their friction alone, in Bullet's order: every contact, then every friction row
  // limited by its contact's push so far. Joints, rolling friction and the modes that shuffle
  // or interleave the rows go to Bullet's loop.
  const bool plain = m_tmpSolverNonContactConstraintPool.size() == 0 &&
                     m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
                     !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS));
  if (plain) {
    btScalar residual = 0;
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
      const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
      const btScalar r = Solve<false>(m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
      residual = std::max(residual, r * r);
    }
    for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
      btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
      const btScalar push = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
      if (push <= 0) continue;
      row.m_lowerLimit = -(row.m_friction * push);
      row.m_upperLimit = row.m_friction * push;
      const btScalar r = Solve<true>(m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
      residual = std::max(residual, r * r);
    }
    return residual;
  }
#endif
  return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                   constraints, numConstraints, info, debugDrawer);
}

void FastRowSolver::solveGroupCacheFriendlySplitImpulseIterations(btCollisionObject**, int, btPersistentManifold**, int,
                                                                   btTypedConstraint**, int,
                                                                   const btContactSolverInfo& info, btIDebugDraw*) {
  if (!info.m_splitImpulse) return;
  // A row with no overlap to recover leaves everything as it is, so only the overlapping rows
  // are swept, in the same order: a settling heap has few among many.
  overlapping_.clear();
  for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
    const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
    if (row.m_rhsPenetration != 0) overlapping_.push_back(&row);
  }
  for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
    btScalar residual = 0;
    for (const btSolverConstraint* row : overlapping_) {
      const btScalar r = m_resolveSplitPenetrationImpulse(m_tmpSolverBodyPool[row->m_solverBodyIdA],
                                                          m_tmpSolverBodyPool[row->m_solverBodyIdB], *row);
      residual += r * r;
    }
    if (residual <= info.m_leastSquaresResidualThreshold) break;
  }
}

btScalar FastRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
#if defined(__SSE2__)
  setConstraintRowSolverGeneric(SolveRow);
  setConstraintRowSolverLowerLimit(SolvePushRow);
  m_resolveSplitPenetrationImpulse = SolveSplitRow;
#endif
  return result;
}

}  // namespace engine::physics_detail
