/*
 * Sets the camera's field of view once, at Start, along a straight line.
 */
#include "game/core/screen/CameraSetting.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

float CameraSetting::FieldOfViewFor(float ratio) const {
  // With 75 and 85 the slope is 22.5, so ratio 2.2222 gives 85.
  const float s = (designField - scaleField) / -0.44444454f;
  return designField + s * (ratio - 1.7777778f);
}

void CameraSetting::Start() {
  auto* cam = gameObject().GetComponent<engine::Camera>();
  if (!cam) return;
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  cam->fieldOfView = FieldOfViewFor(r);
  camera = cam;
}
