#pragma once
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"

namespace engine {

class Collider;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Transform* transform = nullptr;  // of the object carrying the collider (and its RigidBody)
  Collider* collider = nullptr;
};

// Queries against the current PhysicsWorld. Without a world they find nothing.
class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest collider along the ray within maxDistance whose object's layer is in layerMask.
  // Triggers are skipped unless asked for; a ray starting inside a collider does not hit it.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

  // Every collider touching or inside the sphere, each once; triggers count unless told otherwise.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine
