#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A view of the scene. Looks along its transform's forward (+z) with +x to the right and +y up
// on screen, like the game's authoring tools. Screen points are game-view pixels, origin bottom-left.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;               // cameras draw in ascending depth
  std::uint32_t cullingMask = ~0u;  // bit n draws render layer n
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalized viewport: x, y, width, height

  // The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
  static Camera* main();
  // Enabled cameras in ascending depth.
  static std::vector<Camera*> allCameras();

  float aspect() const;  // of its viewport on the current Screen
  glm::vec2 pixelSize() const;
  glm::mat4 worldToCameraMatrix() const;  // view space: x right, y up, z forward (depth)
  glm::mat4 projectionMatrix() const;     // clip space with depth in [-1, 1]
  glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Ray from the near plane through a screen pixel (origin bottom-left).
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  Ray ViewportPointToRay(glm::vec2 viewportPoint) const;
  // x, y in [0, 1] over the viewport (bottom-left 0, 0); z = distance in front of the camera.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // x, y in screen pixels; z = distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: z is the distance in front of the camera.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
