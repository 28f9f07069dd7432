#pragma once
#include <glm/glm.hpp>

namespace engine {

// The scene's light: one key light with a soft shadow, plus a sky/ground ambient.
// Scene code sets these; the renderer reads them.
struct LightingSettings {
  glm::vec3 direction{-0.35f, -1.0f, 0.45f};  // the way the key light travels
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.85f;
  glm::vec3 ambientSky{0.62f, 0.66f, 0.75f};
  glm::vec3 ambientGround{0.42f, 0.38f, 0.36f};
  bool shadows = true;
  float shadowStrength = 0.55f;  // 0 = no darkening, 1 = black
  glm::vec3 shadowCenter{0.0f};  // the shadowed area: a sphere around the play field
  float shadowRadius = 14.0f;
  int shadowMapSize = 512;  // its linear filter is the shadows' soft edge

  static LightingSettings& Get();
};

}  // namespace engine
