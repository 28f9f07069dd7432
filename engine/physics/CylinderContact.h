#pragma once
// The contact of two cylinders, found by projecting a point back and forth between them. Tokens
// meeting rim to rim or rim to side were most of what Bullet's general closest-point search was
// still asked for, at about 12,000 instructions a pair; projecting onto a cylinder is a clamp.
#include <optional>

#include <LinearMath/btTransform.h>

#include "engine/physics/FaceContacts.h"

class btCylinderShape;

namespace engine::physics_detail {

inline constexpr btScalar kCylinderTolerance = 1e-4f;

// The contact no farther apart than `reach` between two cylinders (each a core rounded by its
// margin), as FlatFaceContacts gives it: the nearest point alone, its distance within
// kCylinderTolerance of the exact one. The search starts from `start`, best a point near where
// the pair met last. No answer when the cores touch (Bullet's penetration search handles those)
// or when the search cannot prove its answer within a few dozen rounds; an answer without
// contacts says the shapes are farther apart than `reach`.
std::optional<FaceContacts> CylinderContact(const btCylinderShape& a, const btTransform& poseA, const btCylinderShape& b,
                                            const btTransform& poseB, btScalar reach, const btVector3& start);

}  // namespace engine::physics_detail
