#include "engine/ui/ImagePage.h"

#include <algorithm>
#include <cstring>

namespace engine::ui {

void ImagePage::Blit(int x, int y, int w, int h, const std::uint8_t* src, int pad) {
  for (int row = -pad; row < h + pad; ++row) {
    const int dy = y + row;
    if (dy < 0 || dy >= height) continue;
    const int sy = std::clamp(row, 0, h - 1);
    for (int col = -pad; col < w + pad; ++col) {
      const int dx = x + col;
      if (dx < 0 || dx >= width) continue;
      const int sx = std::clamp(col, 0, w - 1);
      std::memcpy(at(dx, dy), src + (static_cast<std::size_t>(sy) * w + sx) * 4, 4);
    }
  }
  ++version;
}

std::optional<glm::ivec2> ShelfPacker::Insert(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  // Best row: the lowest one tall enough, so small pictures do not waste tall rows.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (nextY_ + h > height_) return std::nullopt;
    shelves_.push_back({nextY_, h, 0});
    nextY_ += h;
    best = &shelves_.back();
  }
  const glm::ivec2 at(best->used, best->y);
  best->used += w;
  return at;
}

}  // namespace engine::ui
