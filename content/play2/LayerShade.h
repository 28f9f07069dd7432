#pragma once
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace content {

// Darkens a frame's boxes by a factor, from the colours they were built with: frames under the
// top layer read as lower. On the frame template; the stack fitter sets the factor.
class LayerShade : public engine::Component {
 public:
  void Shade(float factor);

 protected:
  void Awake() override;

 private:
  std::vector<std::pair<engine::MeshRenderer*, glm::vec3>> base_;  // the frame's own children
  float factor_ = 1.0f;
};

}  // namespace content
