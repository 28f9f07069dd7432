/*
 * Works out where UI elements lie by composing placements from the top of a UI tree downwards.
 * placement() climbs through parentRect() to the root, which PlaceAsRoot poses, and PlaceIn then
 * applies one level at a time on the way back. The size, rectangle and point conversions all
 * derive from that result, and nothing is cached, so field changes show at the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform& RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
  return *this;
}

RectTransform& RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  return *this;
}

RectTransform& RectTransform::Place(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

RectTransform* RectTransform::parentRect() const {
  if (gameObject().GetComponent<Canvas>()) return nullptr;  // a canvas starts a new UI tree
  Transform* p = transform().parent();
  // Only the direct parent counts: a parent without a RectTransform ends the chain even if an
  // object further up has one.
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::Placement::rect() const {
  // Pivot 0.5, size 100 x 40, scale 2 and position (200, 100) give corners (100, 60) and (300,
  // 140).
  const glm::vec2 a = pivotPosition - scale * pivot * size;
  const glm::vec2 b = a + scale * size;
  return {glm::min(a, b), glm::max(a, b)};  // a negative scale flips the element
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
  // From here to local, coordinates are the parent's local units measured from its pivot.
  const glm::vec2 parentMin = -parent.pivot * parent.size;
  const glm::vec2 aMin = parentMin + anchorMin * parent.size;
  const glm::vec2 aMax = parentMin + anchorMax * parent.size;
  const glm::vec2 span = aMax - aMin;
  // In a parent 400 wide with pivot 0.5, anchors 0 and 1 give aMin -200 and span 400; with pivot
  // 0.5 and no offset, local is 0. A sizeDelta of -20 then makes the width 380.
  const glm::vec2 local = aMin + span * pivot + anchoredPosition;
  Placement out;
  // Uses the parent's scale only, so an element's own scale grows it around its pivot without
  // moving that pivot.
  out.pivotPosition = parent.pivotPosition + parent.scale * local;
  out.scale = parent.scale * glm::vec2(transform().localScale());
  out.size = span + sizeDelta;
  out.pivot = pivot;
  return out;
}

RectTransform::Placement RectTransform::PlaceAsRoot() const {
  Placement out;
  out.pivot = pivot;
  if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) {
    // The canvas covers the game view; its own units start at the bottom-left corner.
    out.size = canvas->size();
    out.pivotPosition = pivot * out.size;
    return out;
  }
  // Without a parent rectangle the anchors have nothing to be fractions of, so they are ignored.
  out.size = sizeDelta;
  out.pivotPosition = anchoredPosition;
  out.scale = glm::vec2(transform().localScale());
  return out;
}

RectTransform::Placement RectTransform::placement() const {
  const RectTransform* parent = parentRect();
  return parent ? PlaceIn(parent->placement()) : PlaceAsRoot();
}

glm::vec2 RectTransform::size() const { return placement().size; }

Rect RectTransform::rect() const {
  const glm::vec2 s = size();
  return {-pivot * s, (glm::vec2(1.0f) - pivot) * s};
}

Rect RectTransform::worldRect() const { return placement().rect(); }

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 canvasPoint) const {
  const Placement p = placement();
  glm::vec2 s = p.scale;
  if (s.x == 0.0f) s.x = 1.0f;  // a collapsed element has no inside; avoid dividing by zero
  if (s.y == 0.0f) s.y = 1.0f;
  return (canvasPoint - p.pivotPosition) / s;
}

glm::vec2 RectTransform::LocalToCanvas(glm::vec2 localPoint) const {
  const Placement p = placement();
  return p.pivotPosition + p.scale * localPoint;
}

}  // namespace engine::ui
