#pragma once
// Contacts against a flat face, found directly. In a heap of tokens most touching pairs are a
// token lying on the table or on another token's face; Bullet's general closest-point search
// was the heap's largest cost, and needs no search for these.
#include <array>
#include <optional>

#include <LinearMath/btTransform.h>

class btConvexShape;

namespace engine::physics_detail {

// A contact as Bullet's narrowphase reports it: the normal points from b towards a, the point is
// on b's surface, and the distance is negative where the shapes overlap.
struct FaceContact {
  btVector3 normalOnB;
  btVector3 pointOnB;
  btScalar distance;
};

// The nearest point first, then the corners or rim points of the other shape that lie over the
// face too: a token lying flat rests on several at once, as a box on a box does in Bullet.
struct FaceContacts {
  std::array<FaceContact, 9> points;
  int count = 0;
};

// The contacts no farther apart than `reach` between two shapes (cylinders and boxes, each a core
// rounded by its margin) when one's nearest point lies over the other's flat face; no answer when
// that is not so, when the cores overlap (Bullet's penetration search handles those), or for any
// other shape. Where it answers, the nearest point is exact: the face's plane bounds its shape,
// and the other's nearest point lies over the face. An answer without contacts says the shapes
// are apart.
std::optional<FaceContacts> FlatFaceContacts(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                                             const btTransform& poseB, btScalar reach);

}  // namespace engine::physics_detail
