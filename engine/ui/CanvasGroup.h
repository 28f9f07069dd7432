#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Alpha and input switches for a whole branch of the UI. Groups nest: alphas multiply, and a
// group that turns input off turns it off for everything below it.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // buttons below react
  bool blocksRaycasts = true;  // elements below can be hit by the pointer at all

  // Product of the alphas of every enabled group from `object` up.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine::ui
