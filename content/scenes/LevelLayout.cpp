#include "content/scenes/LevelLayout.h"

#include <algorithm>

#include "engine/input/Screen.h"

namespace content::layout {
namespace {

// Canvas units to a fraction of the screen's height: the canvas fits its reference area whole.
float ToViewport(float units) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (w <= 0.0f || h <= 0.0f) return units / 1920.0f;
  return units * std::min(w / 1080.0f, h / 1920.0f) / h;
}

}  // namespace

float FromBottom(float units) { return ToViewport(units); }
float FromTop(float units) { return 1.0f - ToViewport(units); }

}  // namespace content::layout
