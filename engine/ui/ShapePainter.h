#pragma once
#include <glm/glm.hpp>

#include "engine/ui/ImagePage.h"

namespace engine::ui {

// Look of a drawn box: a rounded rectangle with a vertical gradient, an optional border, a
// solid "lip" under it (the pressed-in edge of a button), a soft drop shadow and a gloss.
struct BoxStyle {
  glm::ivec2 size{96, 96};  // the box itself, without shadow room
  float radius = 24;
  glm::vec4 fillTop{1.0f};
  glm::vec4 fillBottom{1.0f};
  float borderWidth = 0;
  glm::vec4 borderColor{0, 0, 0, 1};
  float lipHeight = 0;
  glm::vec4 lipColor{0, 0, 0, 1};
  glm::vec2 shadowOffset{0, 0};  // y up, like the canvas: (0, -8) drops it below
  float shadowBlur = 0;
  glm::vec4 shadowColor{0, 0, 0, 0};
  float gloss = 0;  // strength of the light band over the upper half
};

// A painted box with what the atlas needs to stretch it.
struct PaintedShape {
  RgbaImage image;   // premultiplied
  glm::vec4 border;  // slice borders in pixels: left, bottom, right, top
  glm::vec4 outset;  // pixels around the box itself (shadow and lip room)
};

PaintedShape PaintBox(const BoxStyle& style);
// A soft band across the width (alpha rises to `peak` in the middle and falls again), for shines.
RgbaImage PaintShineBand(int width, int height, float peak);

// "#RRGGBB" or "#RRGGBBAA" as a colour; anything else is opaque magenta, which stands out.
glm::vec4 HexColor(const char* hex);

}  // namespace engine::ui
