#include "engine/ui/Button.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Button::Awake() {
  if (targetGraphic.empty()) targetGraphic = gameObject().GetComponent<Graphic>();
  ApplyLook();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

void Button::ApplyLook() {
  if (Graphic* g = targetGraphic.get())
    g->tint = !IsInteractable() ? disabledTint : pressed_ ? pressedTint : normalTint;
}

void Button::OnPointerDown(const PointerEventData&) {
  armed_ = false;
  pressed_ = IsInteractable();  // a press on a disabled button never turns into a click
  if (!pressed_) return;
  ApplyLook();
  onPress.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
  if (!pressed_) return;
  pressed_ = false;
  armed_ = true;  // the click, if any, comes right after the release
  ApplyLook();
  if (IsInteractable()) onRelease.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  const bool armed = std::exchange(armed_, false);
  if (armed && IsInteractable()) onClick.Invoke();
}

// Interactable may change from anywhere (a group above, the flag); keep the look in step.
void Button::LateUpdate() { ApplyLook(); }

void Button::OnDisable() {
  pressed_ = armed_ = false;
  ApplyLook();
}

}  // namespace engine::ui
