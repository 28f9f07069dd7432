#pragma once
// Whether a still body can stay where it is, from the contacts Bullet keeps for it.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// True when nothing pulls `body` (no gravity), when it touches two bodies or more (it leans or
// is wedged: friction may hold it), or when it rests on one with its centre of mass within
// `tolerance` of the contacts that hold it up, seen along its gravity, and no steeper than their
// friction holds. A token stood on its rim past its balance is slow as it starts to tip, and one
// on a steep slope as it starts to slide: both fail this.
bool HeldUp(const btRigidBody& body, btDispatcher& dispatcher, btScalar tolerance);

}  // namespace engine::physics_detail
