/*
 * Converts between screen pixels and canvas units with one uniform scale worked out from the
 * current screen size at each call, and keeps the static list of enabled canvases that OnEnable
 * and OnDisable maintain. AllInDrawOrder returns a sorted copy of that list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/Screen.h"

namespace engine::ui {
namespace {
// Enabled canvases in the order they were enabled; ties of sortingOrder keep this order.
std::vector<Canvas*>& live() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // A scale of 1 keeps size and ScreenToCanvas from dividing by zero.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // With the 1080x1920 reference, a 1080x2400 screen gives min(1, 1.25) = 1, so size() is
  // 1080x2400.
  return std::min(w / referenceResolution.x, h / referenceResolution.y);
}

glm::vec2 Canvas::size() const {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return screen / scaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixels) const { return screenPixels / scaleFactor(); }

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

void Canvas::OnEnable() { live().push_back(this); }

void Canvas::OnDisable() { std::erase(live(), this); }

std::vector<Canvas*> Canvas::AllInDrawOrder() {
  std::vector<Canvas*> out = live();
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine::ui
