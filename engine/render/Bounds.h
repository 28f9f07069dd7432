/*
 * Stores a box as centre and half-size, and converts to corners when it has to grow or be queried
 * by them.
 */
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // A default box is a point at the origin, not an empty box, so growing one keeps the origin
  // inside.
  void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  // The box around this one after an affine transform.
  Bounds Transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 e{0.0f};
    // Each new half-size sums the absolute share of the old axes: extents (2, 1, 0) turned 90
    // degrees about z become (1, 2, 0).
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) e[i] += std::abs(a[j][i]) * extents[j];
    return {c, e};
  }
};

}  // namespace engine
