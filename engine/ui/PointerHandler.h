#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

struct PointerEventData {
  glm::vec2 position{0.0f};       // game-view pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  // where the press began
  Canvas* canvas = nullptr;       // the canvas that was hit (nullptr when nothing was)
  GameObject* target = nullptr;   // the element handling the event
};

// Mixed into a component that wants pointer events. The event system hands each event to the
// nearest object, from the front-most element hit upwards, that has an enabled handler, and
// to every handler on that object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  // Goes to the object that got the press, wherever the pointer is when it lifts.
  virtual void OnPointerUp(const PointerEventData&) {}
  // A press and release on the same object.
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine::ui
