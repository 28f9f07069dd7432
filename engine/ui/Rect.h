#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace engine::ui {

// Axis-aligned rectangle, min corner bottom-left (y grows upwards, like the pointer).
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static Rect FromPosSize(glm::vec2 pos, glm::vec2 size) { return {pos, pos + size}; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Half-open on the max side, so two touching elements never both claim a point.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
