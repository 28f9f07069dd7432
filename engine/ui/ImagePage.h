#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/Texture.h"

namespace engine::ui {

// One texture page (row 0 at the top): RGBA with premultiplied alpha for sprites, or one channel
// for font glyphs' distance fields. Its pixels live in the texture alone: a blit updates that
// region in place, and once the page has been drawn no copy stays on the CPU.
struct ImagePage {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::shared_ptr<gl::Texture> texture;

  ImagePage(int w, int h, int channels = 4);  // 4 or 1
  // Copies a w x h block of `channels` bytes a pixel (premultiplied RGBA, or one value) to (x, y)
  // and repeats its edge pixels into a `pad` wide frame around it, so filtering at the border
  // never picks up a neighbour.
  void Blit(int x, int y, int w, int h, const std::uint8_t* src, int pad);
  // The pixel at (x, y) while the page has not been uploaded (headless runs and tests); a
  // one-channel page's value reads as red.
  std::optional<glm::u8vec4> Pixel(int x, int y) const;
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
