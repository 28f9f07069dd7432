#pragma once
// Tokens and tables as the heap's narrowphase meets them, and their distances written out apart
// from the code under test.
#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

// A token as the heap makes it: radius 0.6, thickness 0.34, its rim rounded by the margin.
inline const btVector3 kToken(0.6f, 0.17f, 0.6f);
inline constexpr btScalar kTokenMargin = 0.136f;

inline btTransform Pose(btVector3 at, btVector3 axis = {1, 0, 0}, btScalar degrees = 0) {
  return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), at);
}

// Signed distance from a point to a cylinder or box, margin included: the shapes as Bullet
// collides them.
inline btScalar SignedDistance(const btConvexShape& shape, const btTransform& pose, const btVector3& world) {
  const btVector3 p = pose.invXform(world);
  btVector3 outside;
  btScalar inside;
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const btVector3 q = p.absolute() - static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
    outside = btVector3(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
    inside = std::min(q[q.maxAxis()], btScalar(0));
  } else {
    const auto& c = static_cast<const btCylinderShape&>(shape);
    const int up = c.getUpAxis();
    const btVector3 h = c.getHalfExtentsWithoutMargin();
    const btScalar across = std::sqrt(p[(up + 1) % 3] * p[(up + 1) % 3] + p[(up + 2) % 3] * p[(up + 2) % 3]);
    const btScalar qa = across - h[(up + 1) % 3], qu = std::abs(p[up]) - h[up];
    outside = btVector3(std::max(qa, btScalar(0)), std::max(qu, btScalar(0)), 0);
    inside = std::min(std::max(qa, qu), btScalar(0));
  }
  return outside.length() + inside - shape.getMargin();
}

// The least signed distance to `other` of points sampled over a token's whole surface (its rim
// pushed out by the margin, and its two flat faces): the pair's distance, to the sampling's
// fineness, wherever the shapes are apart.
inline btScalar SampledDistance(const btTransform& tokenPose, const btConvexShape& other, const btTransform& otherPose) {
  const btVector3 core = kToken - btVector3(kTokenMargin, kTokenMargin, kTokenMargin);
  btScalar nearest = BT_LARGE_FLOAT;
  for (int s = 0; s < 72; ++s) {
    const btScalar angle = SIMD_2_PI * btScalar(s) / 72, c = std::cos(angle), sn = std::sin(angle);
    for (int t = 0; t <= 36; ++t) {
      const btScalar tilt = SIMD_PI * btScalar(t) / 36 - SIMD_HALF_PI;
      const btVector3 out(c * std::cos(tilt), std::sin(tilt), sn * std::cos(tilt));
      const btVector3 rim(c * core.x(), out.y() < 0 ? -core.y() : core.y(), sn * core.z());
      nearest = std::min(nearest, SignedDistance(other, otherPose, tokenPose(rim + out * kTokenMargin)));
    }
    for (int k = 0; k < 24; ++k)
      for (btScalar end : {-1, 1}) {
        const btScalar r = btScalar(k) / 24;
        const btVector3 face(c * core.x() * r, end * kToken.y(), sn * core.z() * r);
        nearest = std::min(nearest, SignedDistance(other, otherPose, tokenPose(face)));
      }
  }
  return nearest;
}
