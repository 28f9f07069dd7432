#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class UIMesh;

// A stretch of a canvas's triangles drawn with one fog: the dims over it that are not drawn
// themselves. The fog turns a premultiplied colour c into c.rgb * fog.a + fog.rgb * c.a.
struct DrawSpan {
  std::uint32_t first = 0, end = 0;  // indices
  glm::vec4 fog{0.0f, 0.0f, 0.0f, 1.0f};
};

// What to draw of a canvas's mesh: from its last cover on, with the whole-canvas dims of
// stacked panels drawn as one. The first dim is recoloured to stand for them all and the
// others are left out; what lies between them is fogged by the dims above it, which gives
// the same picture for a fraction of the blended pixels.
std::vector<DrawSpan> PlanCanvasDraws(UIMesh& mesh);

}  // namespace engine::ui
