#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Keeps an effect the same size against the screen's proportions as on the design screen.
class SkillSizeAdapter : public engine::Component {
 public:
  glm::vec2 newsize{1080.0f, 1920.0f};  // design width and height

  // Scales the element uniformly by (design aspect) / (screen aspect), from its own scale, so
  // calling it again after each placement never compounds.
  void Appsize();

 protected:
  void Awake() override;
  void Start() override { Appsize(); }

 private:
  glm::vec3 baseScale_{1.0f};
};
