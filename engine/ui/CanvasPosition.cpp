/*
 * Turns a world point into an offset from the canvas centre: a viewport x of 0.75 on a 1080 wide
 * canvas gives 270.
 */
#include "engine/ui/CanvasPosition.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

glm::vec2 WorldToUGUIPosition(const RectTransform& canvas, const Camera& camera, const glm::vec3& world) {
  const glm::vec3 vp = camera.WorldToViewportPoint(world);
  const glm::vec2 size = canvas.size();
  return {vp.x * size.x - size.x / 2.0f, vp.y * size.y - size.y / 2.0f};
}

}  // namespace engine::ui
