#include "engine/physics/CylinderRay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {

namespace {

// The nearest point of the core to `p`.
glm::vec3 OnCore(const RoundedCylinder& c, const glm::vec3& p) {
  const float across = std::sqrt(p.x * p.x + p.y * p.y);
  const float keep = across > c.radius ? c.radius / across : 1.0f;
  return {p.x * keep, p.y * keep, std::clamp(p.z, -c.halfHeight, c.halfHeight)};
}

// Signed distance from the surface: negative inside.
float Distance(const RoundedCylinder& c, const glm::vec3& p) {
  const float outAcross = std::sqrt(p.x * p.x + p.y * p.y) - c.radius, outAlong = std::abs(p.z) - c.halfHeight;
  const float outside = std::hypot(std::max(outAcross, 0.0f), std::max(outAlong, 0.0f));
  return outside + std::min(std::max(outAcross, outAlong), 0.0f) - c.margin;
}

// Clips [near, far] of a ray to the cylinder's bounding cylinder; false when nothing is left.
bool ClipToBounds(const RoundedCylinder& c, const glm::vec3& o, const glm::vec3& d, float& near, float& far) {
  const float half = c.halfHeight + c.margin, radius = c.radius + c.margin;
  if (std::abs(d.z) < 1e-12f) {
    if (std::abs(o.z) > half) return false;
  } else {
    float a = (-half - o.z) / d.z, b = (half - o.z) / d.z;
    if (a > b) std::swap(a, b);
    near = std::max(near, a), far = std::min(far, b);
  }
  const float A = d.x * d.x + d.y * d.y, B = o.x * d.x + o.y * d.y, C = o.x * o.x + o.y * o.y - radius * radius;
  if (A < 1e-12f) {
    if (C > 0) return false;
  } else {
    const float disc = B * B - A * C;
    if (disc < 0) return false;
    const float s = std::sqrt(disc);
    near = std::max(near, (-B - s) / A), far = std::min(far, (-B + s) / A);
  }
  return near <= far;
}

}  // namespace

std::optional<float> RayHit(const RoundedCylinder& c, const glm::vec3& origin, const glm::vec3& direction,
                            float maxDistance) {
  if (Distance(c, origin) <= 0) return std::nullopt;
  float t = 0, far = maxDistance;
  if (!ClipToBounds(c, origin, direction, t, far)) return std::nullopt;
  // The bounds are flat where the cylinder is, so most rays start on the surface; only near the
  // rounded rim does the march take more than a step. A ray grazing the rim closer than Bullet's
  // own tolerance counts as touching it.
  const float size = 1.0f + c.radius + c.margin, touch = 1e-5f * size, graze = 5e-4f * size;
  float nearest = graze, nearestAt = -1;
  for (int step = 0; step < 64 && t <= far; ++step) {
    const float d = Distance(c, origin + direction * t);
    if (d < touch) return t;
    if (d < nearest) nearest = d, nearestAt = t;
    t += d;
  }
  if (nearestAt >= 0) return nearestAt;
  return std::nullopt;
}

glm::vec3 NormalAt(const RoundedCylinder& c, const glm::vec3& point) {
  const glm::vec3 out = point - OnCore(c, point);
  const float length = glm::length(out);
  if (length > 1e-6f) return out / length;
  // On the core itself (no margin): the face or the side, whichever is nearer.
  const float across = std::sqrt(point.x * point.x + point.y * point.y);
  if (c.halfHeight - std::abs(point.z) < c.radius - across || across < 1e-6f)
    return {0.0f, 0.0f, point.z < 0 ? -1.0f : 1.0f};
  return {point.x / across, point.y / across, 0.0f};
}

}  // namespace engine::physics_detail
