#pragma once
#include <glm/glm.hpp>

namespace engine {
class Camera;
namespace ui {
class RectTransform;

// Canvas-anchored position of a world point as `camera` sees it, on a canvas of `canvas`'s
// size: (vx * W - W/2, vy * H - H/2) from the viewport point (vx, vy).
glm::vec2 WorldToUGUIPosition(const RectTransform& canvas, const Camera& camera, const glm::vec3& world);

}  // namespace ui
}  // namespace engine
