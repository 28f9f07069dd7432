// Ray and overlap queries of the physics world, and the static Physics front.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CylinderRay.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
using namespace physics_detail;

namespace {

// Rebuild stores the BodyRecord in the user pointer of bodies and trigger objects alike, whereas a
// shape's user pointer holds its Collider. The two must not be mixed up, as the casts cannot tell.
BodyRecord* RecordOf(const btCollisionObject* object) {
  return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

bool IsTrigger(const btCollisionObject* object) {
  return object->getBroadphaseHandle() &&
         (object->getBroadphaseHandle()->m_collisionFilterGroup & btBroadphaseProxy::SensorTrigger);
}

// Layer and trigger rules shared by the queries.
bool Wanted(const btCollisionObject* object, int layerMask, QueryTriggers triggers) {
  const BodyRecord* r = RecordOf(object);
  if (!r) return false;
  const int layer = r->object->layer();
  // The range check comes first because shifting by 32 or more is undefined. With
  // kDefaultRaycastLayers, layer 2 finds its bit cleared and is refused, while layer 3 passes.
  if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return false;
  // This has to precede the contact response test: Rebuild marks triggers as having no contact
  // response, so that test would refuse them even when they are asked for.
  if (IsTrigger(object)) return triggers == QueryTriggers::Collide;
  return object->hasContactResponse();  // a body without solid colliders is not there to hit
}

// The collider behind a hit: the leaf shape when Bullet names it, else the compound's child.
Collider* ColliderOf(const btCollisionObject* object, const btCollisionShape* leaf, int childIndex) {
  // Rebuild sets a user pointer on each collider's shape but none on the compound that holds them,
  // so a compound given as leaf falls through to the child index.
  if (leaf && leaf->getUserPointer()) return static_cast<Collider*>(leaf->getUserPointer());
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex >= 0 && childIndex < compound->getNumChildShapes())
      return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    return nullptr;
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

// Both paths of RayCaster report here, Bullet's own ray test and the direct cylinder test, so one
// closest fraction shrinks over all objects and shortens the searches that follow.
struct NearestRay final : btCollisionWorld::RayResultCallback {
  NearestRay(int mask, QueryTriggers t) : layerMask(mask), triggers(t) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // For a compound Bullet passes the child's index in m_triangleIndex; a lone convex shape comes
    // without shape info, and -1 then means no child.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
  int layerMask;
  QueryTriggers triggers;
  btVector3 normal{0, 0, 0};
  int childIndex = -1;
};

// Walks the broadphase along a ray like Bullet's own ray test, but meets cylinders directly.
struct RayCaster final : btBroadphaseRayCallback {
  RayCaster(const btVector3& from, const btVector3& to, NearestRay& result) : from(from), to(to), result(result) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;  // nothing can be nearer
    if (!result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != CYLINDER_SHAPE_PROXYTYPE) {
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), object, shape,
                                      object->getWorldTransform(), result);
      return true;
    }
    const auto& cylinder = *static_cast<const btCylinderShape*>(shape);
    // Into the cylinder's frame, its axis as z.
    const int up = cylinder.getUpAxis(), a = (up + 1) % 3, b = (up + 2) % 3;
    const btTransform& pose = object->getWorldTransform();
    // The transposed basis undoes the rotation without changing lengths, so distances found in the
    // cylinder's frame hold in the world.
    const btVector3 o = pose.invXform(from), d = pose.getBasis().transpose() * (to - from);
    const btScalar length = d.length();
    const btVector3 core = cylinder.getHalfExtentsWithoutMargin();
    const RoundedCylinder c{float(core[a]), float(core[up]), float(cylinder.getMargin())};
    // The axes are rotated in a cycle, not mirrored: with up = 1 the vector becomes (z, x, y). The
    // normal is put back through the same indices below.
    const glm::vec3 origin(o[a], o[b], o[up]), dir = glm::vec3(d[a], d[b], d[up]) / float(length);
    // Looks no farther than the best hit so far: on a segment of length 10 with a closest fraction
    // of 0.4 the search ends at 4, and a hit at 3 is reported as 0.3.
    const std::optional<float> t = RayHit(c, origin, dir, float(length * result.m_closestHitFraction));
    if (!t) return true;
    const glm::vec3 n = NormalAt(c, origin + dir * *t);
    btVector3 local;
    local[a] = n.x, local[b] = n.y, local[up] = n.z;
    // No shape info is needed, since only an object whose whole shape is a cylinder gets here;
    // ColliderOf then reads the object's own shape. The normal is already turned into the world,
    // hence `true` in the next call.
    btCollisionWorld::LocalRayResult hit(object, nullptr, pose.getBasis() * local, btScalar(*t) / length);
    result.addSingleResult(hit, true);
    return true;
  }

  btVector3 from, to;
  NearestRay& result;
};

// Gathers the colliders the probe touches. The probe may be either side of a result and one pair
// may give several points, so each result picks the other side and a collider already found is not
// added again.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject* p, int mask, QueryTriggers t) : probe(p), layerMask(mask), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Bullet also reports near misses within its contact margin; only touching counts.
    if (cp.getDistance() > btScalar(1e-5)) return 0;
    const bool aIsProbe = a->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = aIsProbe ? b : a;
    // The child index must come from the same side as the object, or a compound would name the
    // wrong collider.
    Collider* c = ColliderOf(other->getCollisionObject(), other->getCollisionShape(), aIsProbe ? indexB : indexA);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject* probe;
  int layerMask;
  QueryTriggers triggers;
  std::vector<Collider*> found;
};

}  // namespace

// Casts the ray as a segment of length `reach` and turns the winning fraction back into a
// distance. `hit` is written only when the answer is true.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
  SyncTransforms();
  const float length = glm::length(ray.direction);
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
  const glm::vec3 dir = ray.direction / length;

  // Bullet casts segments: an endless ray stops just beyond everything in the world, which
  // also keeps the hit fraction precise.
  btVector3 mn, mx;
  impl_->broadphase.getBroadphaseAabb(mn, mx);
  const glm::vec3 lo = ToGlm(mn), hi = ToGlm(mx);
  float far = 0;
  // The point of a box farthest from any origin is a corner, so the eight corners suffice; the
  // bits of `i` choose low or high per axis. From the centre of a cube of side 10 the farthest is
  // about 8.66 away, so an endless ray gets a reach of 9.66 and one limited to 5 keeps 5.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    far = std::max(far, glm::length(corner - ray.origin));
  }
  const float reach = std::min(maxDistance, far + 1.0f);

  NearestRay cb(layerMask, triggers);
  RayCaster caster(ToBt(ray.origin), ToBt(ray.origin + dir * reach), cb);
  impl_->broadphase.rayTest(caster.from, caster.to, caster);
  if (!cb.hasHit()) return false;
  const BodyRecord* r = RecordOf(cb.m_collisionObject);
  // `dir` has unit length, so this is in world units however long the caller's direction was: a
  // fraction of 0.25 on a reach of 8 is 2.
  hit.distance = float(cb.m_closestHitFraction) * reach;
  hit.point = ray.origin + dir * hit.distance;
  const glm::vec3 n = ToGlm(cb.normal);
  // A zero normal cannot be normalised; the hit then faces back along the ray.
  hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -dir;
  hit.transform = &r->object->transform();
  hit.collider = ColliderOf(cb.m_collisionObject, nullptr, cb.childIndex);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                   QueryTriggers triggers) {
  SyncTransforms();
  // Refuses a negative or NaN radius. Zero is allowed and becomes a tiny sphere below, which
  // serves as a point query.
  if (!(radius >= 0)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world, so it and its sphere need only outlive the contact
  // test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCollector cb(&probe, layerMask, triggers);
  impl_->world.contactTest(&probe, cb);
  // `found` is a member, not a local variable, so without the move it would be copied.
  return std::move(cb.found);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit ignored;
  // The trigger argument is left at its default, so this form never sees triggers.
  return Raycast(ray, ignored, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
  // Without a world the value is dropped, and gravity() goes on answering (0, -9.81, 0).
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

}  // namespace engine
