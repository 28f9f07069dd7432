#include "engine/physics/Support.h"

#include <algorithm>
#include <limits>

namespace engine::physics_detail {

namespace {

constexpr int kMostPoints = 16;
// A contact this near counts as touching: resting contacts sit within the margins.
constexpr btScalar kTouching = btScalar(0.01);

struct Flat {
  btScalar x, y;
};

btScalar Cross(const Flat& o, const Flat& a, const Flat& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

btScalar SegmentDistance2(const Flat& c, const Flat& a, const Flat& b) {
  const btScalar dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const btScalar t = len2 > 0 ? std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / len2, btScalar(0), btScalar(1)) : 0;
  const btScalar ex = a.x + t * dx - c.x, ey = a.y + t * dy - c.y;
  return ex * ex + ey * ey;
}

bool InTriangle(const Flat& c, const Flat& a, const Flat& b, const Flat& d) {
  const btScalar s1 = Cross(a, b, c), s2 = Cross(b, d, c), s3 = Cross(d, a, c);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Squared distance from `c` to the convex hull of the points: nought inside it (inside some
// triangle of them), else the distance to its nearest edge, which is among the segments.
btScalar HullDistance2(const Flat& c, const Flat* p, int n) {
  btScalar best = std::numeric_limits<btScalar>::max();
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      best = std::min(best, SegmentDistance2(c, p[i], p[j]));
      for (int k = j + 1; k < n; ++k)
        if (InTriangle(c, p[i], p[j], p[k])) return 0;
    }
  return best;
}

}  // namespace

bool HeldUp(const btRigidBody& body, btDispatcher& dispatcher, btScalar tolerance) {
  const btVector3 pull = body.getGravity();
  if (pull.length2() < btScalar(1e-6)) return true;
  const btVector3 down = pull.normalized();
  // The plane across `down`, in which the centre must lie over the contacts.
  btVector3 u, v;
  btPlaneSpace1(down, u, v);
  const auto flat = [&](const btVector3& p) { return Flat{p.dot(u), p.dot(v)}; };
  Flat points[kMostPoints];
  int n = 0;
  btVector3 pushes(0, 0, 0);
  btScalar friction = 0;
  const btCollisionObject* support = nullptr;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    const bool first = m.getBody0() == &body;
    if (!first && m.getBody1() != &body) continue;
    const btCollisionObject* other = first ? m.getBody1() : m.getBody0();
    for (int j = 0; j < m.getNumContacts(); ++j) {
      const btManifoldPoint& p = m.getContactPoint(j);
      if (p.getDistance() > kTouching) continue;
      if (support && other != support) return true;
      support = other;
      // The normal on body 1 points toward body 0: the way the contact pushes body 0.
      const btVector3 push = first ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
      if (push.dot(down) >= 0) continue;  // a side or overhead contact does not hold it up
      pushes += push;
      friction = std::max(friction, p.m_combinedFriction);
      if (n < kMostPoints) points[n++] = flat(first ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
    }
  }
  if (n == 0) return false;
  // On a slope steeper than its friction holds, it slides.
  const btScalar up = -pushes.dot(down), across = (pushes + down * up).length();
  if (across > friction * up) return false;
  return HullDistance2(flat(body.getCenterOfMassPosition()), points, n) <= tolerance * tolerance;
}

}  // namespace engine::physics_detail
