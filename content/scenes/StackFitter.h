#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace content {

// Keeps the frames in view fitted to the play area between the HUD and the tray, on every
// window shape: it scales and slides the creation place (its own transform) so the screen box
// of the frames on the visible layers fills `area`, at once when a level is built and smoothly
// as frames fall. It also shades each frame by how far it lies under the top layer.
//
// The place scales about a point at `pivotHeight` (between layers 3 and 4, where the camera's
// near plane cuts), so no layer crosses that plane, whatever the scale.
class StackFitter : public engine::Component {
 public:
  glm::vec4 area{0.03f, 0.35f, 0.97f, 0.8f};  // viewport: min x, min y, max x, max y
  float pivotHeight = 47.0f;
  float minScale = 0.55f, maxScale = 1.7f;
  static constexpr int kVisibleLayers = 4;        // layers 0-3 are under the near plane
  static constexpr float kShadePerLayer = 0.13f;  // darker per layer under the top one

  // Fits at once (a few measure-and-correct steps in one go).
  void Snap();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Fit {
    bool any = false;
    float scale = 1.0f;     // wanted scale over the current one
    glm::vec2 shift{0.0f};  // wanted world x/z shift
  };
  Fit Measure();
  void Apply(const Fit& fit, float amount);
};

}  // namespace content
