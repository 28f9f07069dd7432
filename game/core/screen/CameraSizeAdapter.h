#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

// The start scene's camera fitter, which also starts the game: when created it loads the
// player state and runs `OnLaunch` (the scene's way into the loading bar).
class CameraSizeAdapter : public engine::Component {
 public:
  // Settings carried by the start scene's template; the start scene's view has nothing to fit
  // (the loading bar covers it), so the boot itself does not read them.
  float AdaDistance = 0.6f;
  engine::WeakRef<engine::Camera> orthoCamera;
  std::function<void()> OnLaunch;

 protected:
  void Awake() override;
};
