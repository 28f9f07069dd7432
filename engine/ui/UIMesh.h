#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

struct ImagePage;

struct UIVertex {
  glm::vec2 position;  // canvas units, origin bottom-left
  glm::vec2 uv;
  glm::vec4 color;  // straight alpha; the shader premultiplies
};

// A run of triangles sharing one page and one way of reading it.
struct UIDraw {
  const ImagePage* page = nullptr;
  bool distanceField = false;  // glyph pages hold distances (one channel), sprites hold colour
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// The triangles of one canvas, back to front, cut into draws where the page changes.
class UIMesh {
 public:
  // Alpha from which a full-canvas element hides what lies under it well enough not to draw it.
  static constexpr float kCoverAlpha = 0.94f;

  // Empties the mesh for a canvas of `size` units.
  void Clear(glm::vec2 size = glm::vec2(0.0f));
  // True when `min`..`max` covers the whole canvas.
  bool Covers(glm::vec2 min, glm::vec2 max) const;
  // The next triangles cover the canvas, opaquely: everything before them need not be drawn.
  void MarkCover() { coverFrom_ = static_cast<std::uint32_t>(indices_.size()); }
  // The first index worth drawing: the last cover's (0 without one).
  std::uint32_t coverFrom() const { return covered() ? coverFrom_ : 0; }
  bool covered() const { return coverFrom_ != kNoCover; }

  // A full-canvas plain colour (a modal's dim): its quad's first index and its colour.
  struct Dim {
    std::uint32_t firstIndex;
    glm::vec4 color;  // straight alpha
  };
  // The next quad is a see-through dim over the whole canvas.
  void MarkDim(glm::vec4 color) { dims_.push_back({static_cast<std::uint32_t>(indices_.size()), color}); }
  const std::vector<Dim>& dims() const { return dims_; }
  // Recolours the quad at `firstIndex` (a dim standing for several).
  void SetQuadColor(std::uint32_t firstIndex, glm::vec4 color);
  void Use(const ImagePage* page, bool distanceField);
  void AddQuad(const UIVertex& bl, const UIVertex& br, const UIVertex& tr, const UIVertex& tl);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UIDraw>& draws() const { return draws_; }

 private:
  UIDraw& Current();
  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UIDraw> draws_;
  const ImagePage* page_ = nullptr;
  bool distanceField_ = false;
  static constexpr std::uint32_t kNoCover = ~0u;
  glm::vec2 size_{0.0f};
  std::uint32_t coverFrom_ = kNoCover;
  std::vector<Dim> dims_;
};

}  // namespace engine::ui
