#pragma once
// A cheap look at a broadphase pair before Bullet's general narrowphase.
#include <glm/glm.hpp>

struct btBroadphasePair;
struct btDispatcherInfo;
class btCollisionDispatcher;

namespace engine::physics_detail {

// A solid cylinder in the world.
struct CylinderPose {
  glm::vec3 centre{0.0f};
  glm::vec3 axis{0.0f, 1.0f, 0.0f};  // unit length
  float radius = 0.5f;
  float halfHeight = 0.5f;
};

// Whether two cylinders are farther apart than `gap` along one of their axes or the line between
// their centres. False says nothing.
bool CylindersApart(const CylinderPose& a, const CylinderPose& b, float gap);

// Bounds overlap far more often than shapes touch: in a heap of tilted discs about three of every
// four overlapping pairs are apart. Pairs of cylinders proven apart skip Bullet's iterative
// closest-point search, and so do a cylinder's contacts over a flat face (FaceContacts.h), two
// cylinders' nearest points (CylinderContact.h) and a pair that has barely moved since its last
// look (PairDispatcher.h); everything else goes to Bullet.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace engine::physics_detail
