#pragma once
#include <functional>

#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class UIMesh;

// What a walk of a canvas knows about each element, back to front.
struct CanvasVisit {
  GameObject& object;
  const RectTransform::Placement& placement;
  float alpha;    // product of the canvas groups above and at the element
  bool raycasts;  // no group on the way turned pointer hits off
};

// Visits the active elements of a canvas in draw order (parents before children, siblings in
// order). Branches without a RectTransform, and nested canvases, are left out.
void WalkCanvas(Canvas& canvas, const std::function<void(const CanvasVisit&)>& visit);

// Builds the triangles of one canvas, in canvas units (what the UI pass draws).
void BuildCanvasMesh(Canvas& canvas, UIMesh& mesh);

}  // namespace engine::ui
