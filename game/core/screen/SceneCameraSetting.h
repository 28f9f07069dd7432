#pragma once
#include "engine/core/Component.h"

// Pushes its object away (or pulls it in) with the screen's proportions, so a scene camera
// frames the same play field on taller and shorter phones.
class SceneCameraSetting : public engine::Component {
 public:
  // The position factor for a screen with height / width = ratio.
  static float FactorFor(float ratio);

 protected:
  void Start() override;
};
