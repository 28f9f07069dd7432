#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

// Widens a perspective camera's vertical field of view on taller screens, so the play field
// keeps its width.
class CameraSetting : public engine::Component {
 public:
  float designField = 75.0f;  // at 16:9
  float scaleField = 85.0f;   // at 20:9

  // The last camera set up this way.
  static inline engine::WeakRef<engine::Camera> camera;

  // Vertical field of view for a screen with height / width = ratio.
  float FieldOfViewFor(float ratio) const;

 protected:
  void Start() override;
};
