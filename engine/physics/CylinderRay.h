#pragma once
// Rays against Bullet's cylinders, solved directly. Bullet casts a ray at a convex shape with an
// iterative search that took about 4 us a cylinder and strayed from a rounded rim by up to a
// quarter of a unit; a heap of tokens meets a picking ray by the dozen.
#include <optional>

#include <glm/glm.hpp>

namespace engine::physics_detail {

// Bullet's cylinder: a core cylinder along the local z axis, grown all round by the margin.
struct RoundedCylinder {
  float radius = 0.5f;      // the core's
  float halfHeight = 0.5f;  // the core's
  float margin = 0.0f;
};

// The distance along a ray (in the cylinder's frame, `direction` of unit length) at which it
// first meets the cylinder within `maxDistance`. A ray that starts inside meets nothing, as with
// Bullet's own test.
std::optional<float> RayHit(const RoundedCylinder& c, const glm::vec3& origin, const glm::vec3& direction,
                            float maxDistance);

// The outward normal at a point on the surface.
glm::vec3 NormalAt(const RoundedCylinder& c, const glm::vec3& point);

}  // namespace engine::physics_detail
