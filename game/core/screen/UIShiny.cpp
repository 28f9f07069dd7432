/*
 * Measures the root image at Start, parks the strip one extent before it, then moves the strip
 * along one axis each frame and wraps it round.
 */
#include "game/core/screen/UIShiny.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::ui::RectTransform* RectOf(const engine::WeakRef<engine::ui::Image>& image) {
  return image ? image->rectTransform() : nullptr;
}
}  // namespace

void UIShiny::Start() {
  if (engine::ui::RectTransform* root = RectOf(rootImage)) {
    const glm::vec2 size = root->size();
    width_ = size.x;
    height_ = size.y;
  }
  engine::ui::RectTransform* strip = RectOf(rightImage);
  if (!strip) return;
  if (moveMethod == MoveMethod::Horizontal)
    strip->anchoredPosition.x = -width_;
  else
    strip->anchoredPosition.y = -height_;
}

void UIShiny::Update() {
  engine::ui::RectTransform* strip = RectOf(rightImage);
  if (!strip) return;
  const int axis = moveMethod == MoveMethod::Horizontal ? 0 : 1;
  const float extent = axis == 0 ? width_ : height_;
  // At speed 5 the strip covers 500 units a second, whatever the frame rate.
  float at = strip->anchoredPosition[axis] + speed * 100.0f * engine::Time::deltaTime();
  // With an extent of 200 the strip runs from -200 to 200.
  if (at >= extent) at = -extent;
  strip->anchoredPosition[axis] = at;
}
