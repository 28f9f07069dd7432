#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace engine::ui {

// The top of a UI tree, laid out in reference units and scaled to fit the game view:
// one canvas unit is scaleFactor() screen pixels, so the reference area always fits whole and
// the longer side of the screen gets extra room. Needs a RectTransform beside it.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // Canvases draw in ascending order; the later ones sit in front and take the pointer first.
  int sortingOrder = 0;
  // The camera the canvas is shown with (screen-space canvases draw the same without one).
  WeakRef<Camera> worldCamera;

  float scaleFactor() const;
  glm::vec2 size() const;  // canvas units covering the whole game view
  glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

  // Enabled canvases, back to front.
  static std::vector<Canvas*> AllInDrawOrder();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
