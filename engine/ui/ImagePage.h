#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

// One CPU-side RGBA texture page (premultiplied alpha, row 0 at the top) that the UI pass
// uploads again whenever `version` changes. Sprites and font glyphs live on pages.
struct ImagePage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 1;

  ImagePage(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  // Copies a w x h premultiplied RGBA block to (x, y) and repeats its edge pixels into a
  // `pad` wide frame around it, so filtering at the border never picks up a neighbour.
  void Blit(int x, int y, int w, int h, const std::uint8_t* src, int pad);
};

// Rows of boxes filled left to right; a box that does not fit opens a new row.
class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  // Top-left corner of a free w x h box, or nothing when the page is full.
  std::optional<glm::ivec2> Insert(int w, int h);

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

// Plain RGBA picture (row 0 at the top), as the shape painter makes them.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine::ui
