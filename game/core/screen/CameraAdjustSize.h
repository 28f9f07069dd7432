#pragma once
#include "engine/core/Component.h"

// Keeps an orthographic camera's view fitted to the screen's proportions, for the whole run.
class CameraAdjustSize : public engine::Component {
 public:
  // The orthographic size for a screen of width x height pixels.
  static float OrthographicSizeFor(int width, int height);

 protected:
  void Awake() override;
};
