#include "engine/physics/FaceContacts.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

namespace {

// A flat face of a shape's core (without its margin), in the shape's frame.
struct CoreFace {
  const btConvexShape* shape;
  int axis;        // the face's normal is along this axis
  btScalar side;   // +1 or -1
  btVector3 half;  // the core's half extents
};

bool IsBox(const btConvexShape& s) { return s.getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsCylinder(const btConvexShape& s) { return s.getShapeType() == CYLINDER_SHAPE_PROXYTYPE; }

// The face of a box or cylinder that faces `towards` (a point in the shape's frame).
CoreFace FaceTowards(const btConvexShape& shape, const btVector3& towards) {
  CoreFace face{&shape, 0, 1, {}};
  if (IsBox(shape)) {
    face.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
    btScalar out = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i)
      if (const btScalar o = std::abs(towards[i]) - face.half[i]; o > out) out = o, face.axis = i;
  } else {
    const auto& cylinder = static_cast<const btCylinderShape&>(shape);
    face.half = cylinder.getHalfExtentsWithoutMargin();
    face.axis = cylinder.getUpAxis();
  }
  face.side = towards[face.axis] < 0 ? -1 : 1;
  return face;
}

// Whether a point in the face owner's frame lies over the face.
bool Over(const CoreFace& face, const btVector3& p) {
  const int u = (face.axis + 1) % 3, v = (face.axis + 2) % 3;
  if (IsBox(*face.shape)) return std::abs(p[u]) <= face.half[u] && std::abs(p[v]) <= face.half[v];
  const btScalar radius = face.half[u];  // a cylinder's radius, whichever its axis
  return p[u] * p[u] + p[v] * p[v] <= radius * radius;
}

// Points of a core where it may rest on a plane whose outward normal is `normal` (world): a
// box's corners; a cylinder's rim at four points on the end towards the plane, the first the
// lowest. Of these, the contacts keep those about as near as the nearest point: a tilted
// cylinder touches with its lowest point alone, and rolls or slides as Bullet would have it.
int RestingPoints(const btConvexShape& shape, const btTransform& pose, const btVector3& normal,
                  std::array<btVector3, 8>& out) {
  if (IsBox(shape)) {
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
    for (int i = 0; i < 8; ++i)
      out[i] = pose(btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()));
    return 8;
  }
  const auto& cylinder = static_cast<const btCylinderShape&>(shape);
  const int up = cylinder.getUpAxis();
  const btVector3 h = cylinder.getHalfExtentsWithoutMargin();
  const btVector3 axis = pose.getBasis().getColumn(up);
  btVector3 down = -normal - axis * axis.dot(-normal);  // downhill across the end
  if (down.length2() < btScalar(1e-12)) down = pose.getBasis().getColumn((up + 1) % 3);
  down.normalize();
  const btVector3 across = axis.cross(down);
  const btScalar r = h[(up + 1) % 3];
  const btVector3 end = pose.getOrigin() + axis * (axis.dot(normal) > 0 ? -h[up] : h[up]);
  out[0] = end + down * r, out[1] = end + across * r, out[2] = end - down * r, out[3] = end - across * r;
  return 4;
}

// `face`'s shape against the other's core points over it, as contacts on the face's side.
std::optional<FaceContacts> Against(const btConvexShape& faceShape, const btTransform& facePose,
                                    const btConvexShape& other, const btTransform& otherPose, btScalar reach,
                                    bool faceIsB) {
  const CoreFace face = FaceTowards(faceShape, facePose.invXform(otherPose.getOrigin()));
  btVector3 localNormal(0, 0, 0);
  localNormal[face.axis] = face.side;
  const btVector3 normal = facePose.getBasis() * localNormal;
  const btScalar plane = face.half[face.axis];
  const btScalar faceMargin = faceShape.getMarginNonVirtual(), otherMargin = other.getMarginNonVirtual();

  FaceContacts out;
  // The contact at a core point of the other, if it lies over the face and off the core.
  const auto add = [&](const btVector3& point) {
    const btVector3 local = facePose.invXform(point);
    const btScalar gap = local.dot(localNormal) - plane;
    if (gap <= 0 || !Over(face, local)) return false;
    const btScalar distance = gap - faceMargin - otherMargin;
    // Only points about as near as the nearest: a shape lying flat on the face.
    if (distance > reach || (out.count > 0 && distance > out.points[0].distance + reach)) return true;
    out.points[out.count++] = faceIsB ? FaceContact{normal, point - normal * (gap - faceMargin), distance}
                                      : FaceContact{-normal, point - normal * otherMargin, distance};
    return true;
  };
  const btVector3 nearest =
      otherPose(other.localGetSupportVertexWithoutMarginNonVirtual((-normal) * otherPose.getBasis()));
  if (!add(nearest)) return std::nullopt;
  if (out.count == 0) return out;  // apart
  std::array<btVector3, 8> resting;
  const int n = RestingPoints(other, otherPose, normal, resting);
  for (int i = 0; i < n; ++i)
    if (resting[i].distance2(nearest) > btScalar(1e-8)) add(resting[i]);
  return out;
}

}  // namespace

std::optional<FaceContacts> FlatFaceContacts(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                                             const btTransform& poseB, btScalar reach) {
  if (!(IsBox(a) || IsCylinder(a)) || !(IsBox(b) || IsCylinder(b))) return std::nullopt;
  if (auto onB = Against(b, poseB, a, poseA, reach, true)) return onB;
  return Against(a, poseA, b, poseB, reach, false);
}

}  // namespace engine::physics_detail
