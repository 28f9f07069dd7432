#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

// The start scene's camera fitter, which also starts the game: when created it loads the
// player state and opens the loading bar.
class CameraSizeAdapter : public engine::Component {
 public:
  // Settings carried by the start scene's template; the start scene's view has nothing to fit
  // (the loading bar covers it), so the boot itself does not read them.
  float AdaDistance = 0.6f;
  engine::WeakRef<engine::Camera> orthoCamera;

 protected:
  void Awake() override;
};
