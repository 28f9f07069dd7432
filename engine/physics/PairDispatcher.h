#pragma once
// Bullet's dispatcher, remembering where each pair's bodies stood when its contacts were last
// brought up to date, so a pair that has barely moved since can keep them.
#include <unordered_map>

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

class PairDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  // The one manifold of a pair of convex shapes, once made; compounds keep one per child. The
  // calls below take it as found here.
  btPersistentManifold* OnlyManifold(const btBroadphasePair& pair);

  // The pair's contacts were just made for the bodies' present poses.
  void Remember(const btBroadphasePair& pair, btPersistentManifold& manifold);
  // When no point of the two bodies has moved, both moves added up, by more than a quarter of the
  // distance within which the pair keeps its contacts since they were made, the contacts are
  // refreshed from their points on the two bodies and the answer is true: a new contact could
  // not have come closer than that in the meantime, and the kept ones are measured again
  // exactly. Otherwise (or with no manifold yet) false, and the pair needs a full look.
  bool KeptContacts(const btBroadphasePair& pair, btPersistentManifold* manifold);

  void releaseManifold(btPersistentManifold* manifold) override;

 private:
  struct Look {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    btTransform poseA = btTransform::getIdentity(), poseB = btTransform::getIdentity();
    btScalar reachA = 0, reachB = 0;  // each shape's farthest point from its centre
  };
  std::unordered_map<const btPersistentManifold*, Look> looks_;
  btManifoldArray found_;  // kept: a new array allocates for its first entry, on every pair's look
};

}  // namespace engine::physics_detail
