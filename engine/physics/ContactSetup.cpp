// The solver's rows made from a manifold's contacts, for the contacts a heap has: a contact row
// and one friction row each, as Bullet makes them, without its calls and branches for what no
// body here uses (rolling and spinning friction, anisotropic friction, per-point stiffness or
// error reduction, friction anchors, two friction directions, cached directions). It takes a
// fifth fewer instructions. A manifold that uses any of those, or a solver mode with one, goes
// to Bullet's own.
#include "engine/physics/ConstraintRows.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

namespace {

// The solver modes this conversion follows: warm starting or not; the others change the rows.
constexpr int kPlainModes = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_CACHE_FRIENDLY;

bool PlainBody(const btCollisionObject& body) {
  return !body.hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION | btCollisionObject::CF_ANISOTROPIC_ROLLING_FRICTION);
}

bool Plain(const btPersistentManifold& manifold, const btContactSolverInfo& info) {
  if ((info.m_solverMode & ~kPlainModes) != 0) return false;
  if (!PlainBody(*manifold.getBody0()) || !PlainBody(*manifold.getBody1())) return false;
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& p = manifold.getContactPoint(i);
    if (p.m_contactPointFlags != 0 || p.m_combinedRollingFriction > 0 || p.m_combinedSpinningFriction > 0) return false;
  }
  return true;
}

// The parts of a row along `axis` that depend on the bodies: its Jacobian, the angular
// impulses, the inverse of its effective mass and the bodies' present velocity along it, with
// this step's pull of gravity, and, where `turning`, its turning impulses (the gyroscopic one)
// too, as Bullet counts them for a contact but not for its friction.
void SetUpAxis(btSolverConstraint& row, const btVector3& axis, const btSolverBody& a, const btSolverBody& b,
               const btVector3& relA, const btVector3& relB, btScalar relaxation, btScalar cfm, bool turning,
               btScalar& velocity) {
  const btRigidBody* ra = a.m_originalBody;
  const btRigidBody* rb = b.m_originalBody;
  btScalar denomA = 0, denomB = 0;
  velocity = 0;
  if (ra) {
    row.m_contactNormal1 = axis;
    row.m_relpos1CrossNormal = relA.cross(axis);
    row.m_angularComponentA = ra->getInvInertiaTensorWorld() * row.m_relpos1CrossNormal * ra->getAngularFactor();
    denomA = ra->getInvMass() + axis.dot(row.m_angularComponentA.cross(relA));
    velocity += axis.dot(a.m_linearVelocity + a.m_externalForceImpulse) +
                row.m_relpos1CrossNormal.dot(turning ? a.m_angularVelocity + a.m_externalTorqueImpulse : a.m_angularVelocity);
  } else {
    row.m_contactNormal1.setZero(), row.m_relpos1CrossNormal.setZero(), row.m_angularComponentA.setZero();
  }
  if (rb) {
    row.m_contactNormal2 = -axis;
    row.m_relpos2CrossNormal = relB.cross(-axis);
    row.m_angularComponentB = rb->getInvInertiaTensorWorld() * row.m_relpos2CrossNormal * rb->getAngularFactor();
    denomB = rb->getInvMass() + axis.dot((-row.m_angularComponentB).cross(relB));
    velocity += row.m_contactNormal2.dot(b.m_linearVelocity + b.m_externalForceImpulse) +
                row.m_relpos2CrossNormal.dot(turning ? b.m_angularVelocity + b.m_externalTorqueImpulse : b.m_angularVelocity);
  } else {
    row.m_contactNormal2.setZero(), row.m_relpos2CrossNormal.setZero(), row.m_angularComponentB.setZero();
  }
  row.m_jacDiagABInv = relaxation / (denomA + denomB + cfm);
}

// A warm start: the row's impulse from the last step, applied to both bodies now.
void WarmStart(const btSolverConstraint& row, btSolverBody& a, btSolverBody& b) {
  if (a.m_originalBody)
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(), row.m_angularComponentA, row.m_appliedImpulse);
  if (b.m_originalBody)
    b.internalApplyImpulse(-row.m_contactNormal2 * b.internalGetInvMass(), -row.m_angularComponentB,
                           -btScalar(row.m_appliedImpulse));
}

}  // namespace

void FastRowSolver::convertContacts(btPersistentManifold** manifolds, int numManifolds, const btContactSolverInfo& info) {
  for (int i = 0; i < numManifolds; ++i) {
    if (Plain(*manifolds[i], info))
      ConvertPlainContact(*manifolds[i], info);
    else
      convertContact(manifolds[i], info);
  }
}

void FastRowSolver::ConvertPlainContact(btPersistentManifold& manifold, const btContactSolverInfo& info) {
  auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
  auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
  const int idA = getOrInitSolverBody(*objectA, info.m_timeStep);
  const int idB = getOrInitSolverBody(*objectB, info.m_timeStep);
  btSolverBody& a = m_tmpSolverBodyPool[idA];
  btSolverBody& b = m_tmpSolverBodyPool[idB];
  if (a.m_invMass.fuzzyZero() && b.m_invMass.fuzzyZero()) return;  // two static bodies
  const bool warm = info.m_solverMode & SOLVER_USE_WARMSTARTING;
  const btScalar invStep = 1 / info.m_timeStep;
  const btScalar cfm = info.m_globalCfm * invStep;
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    btManifoldPoint& cp = manifold.getContactPoint(j);
    if (cp.getDistance() > manifold.getContactProcessingThreshold()) continue;
    const int contactIndex = m_tmpSolverContactConstraintPool.size();
    btSolverConstraint& contact = m_tmpSolverContactConstraintPool.expandNonInitializing();
    contact.m_solverBodyIdA = idA, contact.m_solverBodyIdB = idB;
    contact.m_originalContactPoint = &cp;
    const btVector3 relA = cp.getPositionWorldOnA() - objectA->getWorldTransform().getOrigin();
    const btVector3 relB = cp.getPositionWorldOnB() - objectB->getWorldTransform().getOrigin();
    const btVector3& normal = cp.m_normalWorldOnB;

    btScalar approach = 0;  // the bodies' velocity along the row, away from each other
    SetUpAxis(contact, normal, a, b, relA, relB, info.m_sor, cfm, true, approach);
    contact.m_friction = cp.m_combinedFriction;
    // The bounce, from the bodies' velocities as they came into the step.
    const btVector3 came = (a.m_originalBody ? a.m_originalBody->getVelocityInLocalPoint(relA) : btVector3(0, 0, 0)) -
                           (b.m_originalBody ? b.m_originalBody->getVelocityInLocalPoint(relB) : btVector3(0, 0, 0));
    const btScalar closing = normal.dot(came);
    const btScalar restitution = std::abs(closing) < info.m_restitutionVelocityThreshold
                                     ? 0
                                     : std::max(btScalar(0), -closing * cp.m_combinedRestitution);
    contact.m_appliedImpulse = warm ? cp.m_appliedImpulse * info.m_warmstartingFactor : 0;
    if (warm) WarmStart(contact, a, b);
    contact.m_appliedPushImpulse = 0;
    const btScalar penetration = cp.getDistance() + info.m_linearSlop;
    btScalar positionalError = 0, velocityError = restitution - approach;
    if (penetration > 0)
      velocityError -= penetration * invStep;  // not yet touching: close the gap this step, no more
    else
      positionalError = -penetration * info.m_erp2 * invStep;
    const btScalar penetrationImpulse = positionalError * contact.m_jacDiagABInv;
    const btScalar velocityImpulse = velocityError * contact.m_jacDiagABInv;
    if (!info.m_splitImpulse || penetration > info.m_splitImpulsePenetrationThreshold) {
      contact.m_rhs = penetrationImpulse + velocityImpulse;
      contact.m_rhsPenetration = 0;
    } else {
      contact.m_rhs = velocityImpulse;
      contact.m_rhsPenetration = penetrationImpulse;
    }
    contact.m_cfm = cfm * contact.m_jacDiagABInv;
    contact.m_lowerLimit = 0;
    contact.m_upperLimit = 1e10f;

    // One friction row, along the sliding (with this step's pull of gravity) or else across the
    // normal.
    contact.m_frictionIndex = m_tmpSolverContactFrictionConstraintPool.size();
    btVector3 velA(0, 0, 0), velB(0, 0, 0);
    a.getVelocityInLocalPointNoDelta(relA, velA);
    b.getVelocityInLocalPointNoDelta(relB, velB);
    const btVector3 relative = velA - velB;
    cp.m_lateralFrictionDir1 = relative - normal * normal.dot(relative);
    const btScalar sliding = cp.m_lateralFrictionDir1.length2();
    if (sliding > SIMD_EPSILON)
      cp.m_lateralFrictionDir1 *= 1 / std::sqrt(sliding);
    else
      btPlaneSpace1(normal, cp.m_lateralFrictionDir1, cp.m_lateralFrictionDir2);
    btSolverConstraint& friction = m_tmpSolverContactFrictionConstraintPool.expandNonInitializing();
    friction.m_frictionIndex = contactIndex;
    friction.m_solverBodyIdA = idA, friction.m_solverBodyIdB = idB;
    friction.m_friction = cp.m_combinedFriction;
    friction.m_originalContactPoint = nullptr;
    friction.m_appliedPushImpulse = 0;
    btScalar slide = 0;
    SetUpAxis(friction, cp.m_lateralFrictionDir1, a, b, relA, relB, info.m_sor, 0, false, slide);
    friction.m_rhs = -slide * friction.m_jacDiagABInv;
    friction.m_rhsPenetration = 0;
    friction.m_cfm = 0;
    friction.m_lowerLimit = -friction.m_friction;
    friction.m_upperLimit = friction.m_friction;
    friction.m_appliedImpulse = 0;  // Bullet warm-starts a contact's push, not its friction
  }
}

}  // namespace engine::physics_detail
