#pragma once
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/PointerHandler.h"

// A spark where the player presses on its canvas area, back to the pool a second later.
class TouchPonitEffect : public engine::Component, public engine::ui::PointerHandler {
 public:
  static constexpr float kLifetime = 1.0f;
  // The touch spark template (the game sets PrefabSetting.TouchEffct here).
  const engine::Prefab* touchEffect = nullptr;

  void OnPointerDown(const engine::ui::PointerEventData& e) override;
};
