/*
 * Turns each new press of button 0 into a pointer event at the mouse position and passes it to the
 * effect.
 */
#include "content/scenes/TouchSparks.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"
#include "game/core/screen/TouchPonitEffect.h"

void TouchSparks::Update() {
  if (!effect || !engine::Input::GetMouseButtonDown(0)) return;
  engine::ui::PointerEventData press;
  press.position = press.pressPosition = engine::Input::mousePosition();
  effect->OnPointerDown(press);
}
