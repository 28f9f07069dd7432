#include "engine/ui/CanvasDrawPlan.h"

#include "engine/ui/UIMesh.h"

namespace engine::ui {

std::vector<DrawSpan> PlanCanvasDraws(UIMesh& mesh) {
  const std::uint32_t from = mesh.coverFrom(), end = static_cast<std::uint32_t>(mesh.indices().size());
  std::vector<UIMesh::Dim> dims;
  for (const UIMesh::Dim& d : mesh.dims())
    if (d.firstIndex >= from) dims.push_back(d);
  if (dims.size() < 2) return {{from, end}};

  // above[k] is dims k.. as one fog: each dim takes c to c * (1 - a) + colour * a.
  const std::size_t n = dims.size();
  std::vector<glm::vec4> above(n + 1, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  for (std::size_t k = n; k-- > 0;) {
    const glm::vec4 c = dims[k].color, up = above[k + 1];
    above[k] = {glm::vec3(c) * c.a * up.a + glm::vec3(up), (1.0f - c.a) * up.a};
  }
  const float alpha = 1.0f - above[0].a;
  mesh.SetQuadColor(dims[0].firstIndex, {glm::vec3(above[0]) / alpha, alpha});

  constexpr std::uint32_t kQuad = 6;
  std::vector<DrawSpan> spans{{from, dims[0].firstIndex + kQuad}};  // what all the dims cover, then them
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = dims[i].firstIndex + kQuad, b = i + 1 < n ? dims[i + 1].firstIndex : end;
    if (a < b) spans.push_back({a, b, above[i + 1]});
  }
  return spans;
}

}  // namespace engine::ui
