#pragma once
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
namespace ui {
class Canvas;
class Graphic;
}  // namespace ui

// The front-most UI element under a screen point.
struct UIRaycastHit {
  ui::Graphic* graphic = nullptr;
  ui::Canvas* canvas = nullptr;
  glm::vec2 canvasPoint{0.0f};
  explicit operator bool() const { return graphic != nullptr; }
};

// Routes the pointer to the UI: each press goes to the front-most element under it (canvases
// by sorting order, then draw order), release and click follow. Add it with Engine::AddSystem
// after the InputSystem, so it sees the frame's fresh presses. The queries work without it.
class EventSystem final : public EngineSystem {
 public:
  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();

  void OnInput() override;

  // Front-most raycast target at a point in game-view pixels (origin bottom-left).
  static UIRaycastHit Raycast(glm::vec2 screenPoint);
  // True when UI is under the pointer: the 3D scene must then ignore the press.
  static bool IsPointerOverUI();
  static bool IsPointerOverUI(glm::vec2 screenPoint);
  // True while (and after) a press that began over UI, until the next press.
  static bool PressBeganOverUI();

  // The object that got the current press, nullptr when none.
  GameObject* pressTarget() const { return press_.get(); }

 private:
  WeakRef<GameObject> press_;
  glm::vec2 pressPosition_{0.0f};
  bool pressOverUI_ = false;
};

}  // namespace engine
