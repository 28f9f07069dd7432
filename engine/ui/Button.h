#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;

// A pressable element. Needs a raycast target on its object or below it (usually its Image).
// onPress on the way down, onRelease on the way up, onClick when the release lands on it.
// A button that is not interactable (itself or through a canvas group) still takes the press,
// so nothing behind it reacts, but fires nothing and shows the disabled look.
class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Styled for the pressed and disabled looks; the Graphic on this object unless set.
  WeakRef<Graphic> targetGraphic;
  glm::vec4 normalTint{1.0f};
  glm::vec4 pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  glm::vec4 disabledTint{0.75f, 0.75f, 0.75f, 0.6f};

  UIEvent onClick;
  UIEvent onPress;
  UIEvent onRelease;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyLook();
  bool pressed_ = false;
  bool armed_ = false;
};

}  // namespace engine::ui
