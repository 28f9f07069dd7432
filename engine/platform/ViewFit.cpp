/*
 * Plain arithmetic without state: FitView places the game in the framebuffer, and the other two
 * take its rectangle.
 */
#include "engine/platform/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec4 FitView(glm::ivec2 framebuffer, float aspect) {
  const int fw = framebuffer.x, fh = framebuffer.y;
  if (fw <= 0 || fh <= 0) return {0, 0, 0, 0};
  // Tries full width first, then full height if that is too tall: 1920x1080 at 9/16 would need
  // 3413 rows, so the view is 608x1080 at x = 656.
  int vw = fw, vh = static_cast<int>(std::lround(fw / aspect));
  if (vh > fh) {
    vh = fh;
    vw = static_cast<int>(std::lround(fh * aspect));
  }
  return {(fw - vw) / 2, (fh - vh) / 2, std::max(1, vw), std::max(1, vh)};
}

glm::vec2 ToViewPoint(glm::dvec2 pointer, glm::dvec2 windowSize, glm::ivec2 framebuffer, glm::ivec4 view) {
  const double kx = framebuffer.x / std::max(1.0, windowSize.x);
  const double ky = framebuffer.y / std::max(1.0, windowSize.y);
  // Flips y to a bottom-left origin. Nothing is clamped, so a pointer over the bars lands outside
  // the view.
  const double fx = pointer.x * kx, fy = framebuffer.y - pointer.y * ky;
  return {static_cast<float>(fx - view.x), static_cast<float>(fy - view.y)};
}

RenderContext ViewContext(glm::ivec4 view, glm::ivec2 framebuffer) {
  RenderContext c;
  c.viewportX = view.x;
  c.viewportY = view.y;
  c.viewportWidth = view.z;
  c.viewportHeight = view.w;
  c.framebufferWidth = framebuffer.x;
  c.framebufferHeight = framebuffer.y;
  return c;
}

}  // namespace engine
