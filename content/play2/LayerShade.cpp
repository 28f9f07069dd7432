/*
 * Scales the colours of a frame's renderers from the base colours Awake records, so repeated calls
 * do not compound. Awake must run before Shade.
 */
#include "content/play2/LayerShade.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace content {

void LayerShade::Awake() {
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    base_.emplace_back(r, glm::vec3(r->material.color));
}

void LayerShade::Shade(float factor) {
  // Compared with the last applied factor, so small steps still add up to a change.
  if (std::abs(factor - factor_) < 1e-3f) return;
  factor_ = factor;
  for (auto& [renderer, colour] : base_) {
    renderer->material.color.r = colour.r * factor;
    renderer->material.color.g = colour.g * factor;
    renderer->material.color.b = colour.b * factor;
  }
}

}  // namespace content
