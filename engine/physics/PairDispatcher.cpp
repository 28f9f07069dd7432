/*
 * Spares a pair of bodies that has barely moved the making of new contacts. OnlyManifold fetches
 * the pair's single manifold, Remember stores under its address the poses its contacts were made
 * for, and KeptContacts measures how far the bodies are from those poses and refreshes the old
 * points if that is little. An entry lives as long as its manifold: releaseManifold drops both.
 */
#include "engine/physics/PairDispatcher.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// How far any point of a shape reaching `reach` from its centre moved between two poses, at
// most: the centre's move plus the largest turn of an axis, taken as an angle.
btScalar Moved(const btTransform& from, const btTransform& to, btScalar reach) {
  btScalar turn = 0;
  for (int i = 0; i < 3; ++i)
    turn = std::max(turn, (from.getBasis().getColumn(i) - to.getBasis().getColumn(i)).length());
  return (to.getOrigin() - from.getOrigin()).length() + reach * turn;
}

// A bounding sphere may sit off the shape's origin, so its offset counts too: radius 1 centred 2
// away reaches 3.
btScalar Reach(const btCollisionObject& object) {
  btVector3 centre;
  btScalar radius = 0;
  object.getCollisionShape()->getBoundingSphere(centre, radius);
  return centre.length() + radius;
}

}  // namespace

btPersistentManifold* PairDispatcher::OnlyManifold(const btBroadphasePair& pair) {
  if (!pair.m_algorithm) return nullptr;
  // getAllContactManifolds appends, so the previous pair's entries must go first.
  found_.resize(0);
  pair.m_algorithm->getAllContactManifolds(found_);
  return found_.size() == 1 ? found_[0] : nullptr;
}

void PairDispatcher::Remember(const btBroadphasePair& pair, btPersistentManifold& manifold) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const auto [it, made] = looks_.try_emplace(&manifold);
  Look& look = it->second;
  // The reaches are measured once for a given pair of bodies; the poses below are stored on every
  // call.
  if (made || look.a != a || look.b != b) {
    look.a = a, look.b = b;
    look.reachA = Reach(*a), look.reachB = Reach(*b);
  }
  look.poseA = a->getWorldTransform();
  look.poseB = b->getWorldTransform();
}

bool PairDispatcher::KeptContacts(const btBroadphasePair& pair, btPersistentManifold* manifold) {
  if (!manifold) return false;
  const auto it = looks_.find(manifold);
  if (it == looks_.end()) return false;
  const Look& look = it->second;
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (look.a != a || look.b != b) return false;
  const btScalar moved = Moved(look.poseA, a->getWorldTransform(), look.reachA) +
                         Moved(look.poseB, b->getWorldTransform(), look.reachB);
  // The stored poses stay as Remember left them, so slow drift over many steps adds up until it
  // ends the reuse. With a threshold of 0.02 the limit is 0.005: moves of 0.002 and 0.002 pass,
  // 0.003 and 0.003 do not.
  if (moved > manifold->getContactBreakingThreshold() * btScalar(0.25)) return false;
  // The manifold's own bodies are used because its local points belong to them in that order,
  // which may differ from the pair's.
  manifold->refreshContactPoints(manifold->getBody0()->getWorldTransform(), manifold->getBody1()->getWorldTransform());
  return true;
}

void PairDispatcher::releaseManifold(btPersistentManifold* manifold) {
  looks_.erase(manifold);
  btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace engine::physics_detail
