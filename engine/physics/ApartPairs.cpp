#include "engine/physics/ApartPairs.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/CylinderContact.h"
#include "engine/physics/CylinderShapes.h"
#include "engine/physics/FaceContacts.h"
#include "engine/physics/PairDispatcher.h"

namespace engine::physics_detail {

namespace {

float Reach(const CylinderPose& c, const glm::vec3& direction) {
  return CylinderReach(c.halfHeight, c.radius, glm::dot(c.axis, direction));
}

bool ApartAlong(const CylinderPose& a, const CylinderPose& b, const glm::vec3& direction, float gap) {
  return std::abs(glm::dot(direction, b.centre - a.centre)) - Reach(a, direction) - Reach(b, direction) > gap;
}

const btCylinderShape* AsCylinder(const btCollisionShape* shape) {
  return shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE ? static_cast<const btCylinderShape*>(shape) : nullptr;
}

// Bullet's narrowphase for a cylinder with a cylinder or a box keeps one manifold and adds a point
// a step to it; contacts over a flat face, and two cylinders' nearest points, go there directly.
bool AddedDirectContacts(btPersistentManifold* manifold, const btCollisionObject* a, const btCollisionObject* b) {
  if (!manifold) return false;  // not yet made: the first look is Bullet's
  const btCollisionShape* sa = a->getCollisionShape();
  const btCollisionShape* sb = b->getCollisionShape();
  // Box with box has Bullet's own routine, with several points a step.
  if (!sa->isConvex() || !sb->isConvex() || !(AsCylinder(sa) || AsCylinder(sb))) return false;
  const btScalar reach = manifold->getContactBreakingThreshold();
  std::optional<FaceContacts> contacts =
      FlatFaceContacts(*static_cast<const btConvexShape*>(sa), a->getWorldTransform(),
                       *static_cast<const btConvexShape*>(sb), b->getWorldTransform(), reach);
  if (!contacts && AsCylinder(sa) && AsCylinder(sb)) {
    // Where the pair met last, or else b's centre.
    btVector3 start = b->getWorldTransform().getOrigin();
    if (manifold->getNumContacts() > 0) {
      const bool swapped = manifold->getBody0() != a;
      const btManifoldPoint& last = manifold->getContactPoint(0);
      start = b->getWorldTransform()(swapped ? last.m_localPointA : last.m_localPointB);
    }
    contacts = CylinderContact(*AsCylinder(sa), a->getWorldTransform(), *AsCylinder(sb), b->getWorldTransform(), reach, start);
  }
  if (!contacts) return false;
  const btCollisionObjectWrapper wa(nullptr, sa, a, a->getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper wb(nullptr, sb, b, b->getWorldTransform(), -1, -1);
  btManifoldResult result(&wa, &wb);
  result.setPersistentManifold(manifold);
  for (int i = 0; i < contacts->count; ++i) {
    const FaceContact& c = contacts->points[i];
    result.addContactPoint(c.normalOnB, c.pointOnB, c.distance);
  }
  result.refreshContactPoints();
  return true;
}

// A cylinder as the apart test takes it: the outer cylinder, margin included (Bullet's rounded
// shape lies inside it), and Bullet's contact-keeping distance for the shape of its own
// (getContactBreakingThreshold): the global one times the radius of the sphere around the
// shape's bounds, which for a cylinder are its half extents. Written out, because Bullet finds
// them by computing the bounds every time.
struct Outer {
  CylinderPose pose;
  btScalar keep;
};

Outer InWorld(const btCylinderShape& shape, const btTransform& t) {
  const int up = shape.getUpAxis();
  const btVector3 half = shape.getHalfExtentsWithMargin();
  return {{ToGlm(t.getOrigin()), ToGlm(t.getBasis().getColumn(up)), float(half[(up + 1) % 3]), float(half[up])},
          gContactBreakingThreshold * half.length()};
}

}  // namespace

bool CylindersApart(const CylinderPose& a, const CylinderPose& b, float gap) {
  if (ApartAlong(a, b, a.axis, gap) || ApartAlong(a, b, b.axis, gap)) return true;
  const glm::vec3 between = b.centre - a.centre;
  const float length = glm::length(between);
  return length > 1e-6f && ApartAlong(a, b, between / length, gap);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto& pairs = static_cast<PairDispatcher&>(dispatcher);
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!pairs.needsCollision(a, b)) return;  // as Bullet: both asleep (resting bodies are), or filtered out
  const btCylinderShape* ca = AsCylinder(a->getCollisionShape());
  const btCylinderShape* cb = ca ? AsCylinder(b->getCollisionShape()) : nullptr;
  if (cb) {
    // The distance within which Bullet keeps a contact point, by the largest of its rules, so
    // that the test never drops a point Bullet would keep.
    const Outer oa = InWorld(*ca, a->getWorldTransform()), ob = InWorld(*cb, b->getWorldTransform());
    const btScalar keep = std::max({gContactBreakingThreshold, oa.keep, ob.keep});
    if (CylindersApart(oa.pose, ob.pose, float(keep))) {
      // Apart: whatever points the pair kept from an earlier step no longer touch.
      if (btPersistentManifold* manifold = pairs.OnlyManifold(pair)) {
        manifold->clearManifold();
        pairs.Remember(pair, *manifold);
      }
      return;
    }
  }
  if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  btPersistentManifold* manifold = pairs.OnlyManifold(pair);
  if (pairs.KeptContacts(pair, manifold)) return;
  if (!AddedDirectContacts(manifold, a, b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!manifold) manifold = pairs.OnlyManifold(pair);  // Bullet's first look makes it
  }
  if (manifold) pairs.Remember(pair, *manifold);
}

}  // namespace engine::physics_detail
