#include "engine/platform/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec4 FitView(glm::ivec2 framebuffer, float aspect) {
  const int fw = framebuffer.x, fh = framebuffer.y;
  if (fw <= 0 || fh <= 0) return {0, 0, 0, 0};
  int vw = fw, vh = static_cast<int>(std::lround(fw / aspect));
  if (vh > fh) {
    vh = fh;
    vw = static_cast<int>(std::lround(fh * aspect));
  }
  return {(fw - vw) / 2, (fh - vh) / 2, std::max(1, vw), std::max(1, vh)};
}

}  // namespace engine
