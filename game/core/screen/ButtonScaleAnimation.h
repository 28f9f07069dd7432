#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

// Press feedback of a button: grows a little on press, back on release.
class ButtonScaleAnimation : public engine::Component, public engine::ui::PointerHandler {
 public:
  static constexpr float kDuration = 0.15f;
  float scaleFactor = 1.1f;

  void OnPointerDown(const engine::ui::PointerEventData&) override;
  void OnPointerUp(const engine::ui::PointerEventData&) override;
  glm::vec3 startScale() const { return startScale_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  glm::vec3 startScale_{1.0f};
  engine::Tween tween_;
};
