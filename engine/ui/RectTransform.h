#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Where a UI element sits inside its parent's rectangle. Lives beside the object's Transform:
// the Transform still gives the hierarchy, the draw order (sibling order) and the scale (x, y);
// this gives the rectangle. Rotation is not used by the canvas.
//
// Anchors are fractions of the parent rectangle; with both anchors equal the element has a
// fixed size (sizeDelta), with them apart it stretches and sizeDelta is added to the span.
// anchoredPosition moves the pivot away from its anchor reference point.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent (anchors 0..1, no offsets).
  RectTransform& Stretch();
  RectTransform& SetAnchors(glm::vec2 min, glm::vec2 max);
  // Anchor and pivot at the same point of the parent, e.g. (0.5, 1) for top-centre.
  RectTransform& Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);
  RectTransform& SetSize(glm::vec2 size) {
    sizeDelta = size;
    return *this;
  }

  // Size of the own rectangle in local units (before this element's scale).
  glm::vec2 size() const;
  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // The rectangle in the canvas's units, scales of the chain applied.
  Rect worldRect() const;
  // Canvas point <-> local point (relative to the pivot, in local units).
  glm::vec2 CanvasToLocal(glm::vec2 canvasPoint) const;
  glm::vec2 LocalToCanvas(glm::vec2 localPoint) const;

  // The parent element's RectTransform, or nullptr at the top of a UI tree.
  RectTransform* parentRect() const;

  // The pose of an element in canvas units: its pivot and its accumulated scale.
  struct Placement {
    glm::vec2 pivotPosition{0.0f};  // canvas units
    glm::vec2 scale{1.0f};          // canvas units per local unit
    glm::vec2 size{0.0f};           // local units
    glm::vec2 pivot{0.5f};
    Rect rect() const;  // in canvas units
  };
  Placement placement() const;
  // Placement inside a parent's, without walking up again (the layout passes go top-down).
  Placement PlaceIn(const Placement& parent) const;
  // Placement of the top element of a UI tree (a canvas, or an element without a UI parent).
  Placement PlaceAsRoot() const;
};

}  // namespace engine::ui
