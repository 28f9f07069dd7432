#include "engine/ui/ImagePage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine::ui {

ImagePage::ImagePage(int w, int h, int channels)
    : width(w),
      height(h),
      channels(channels),
      texture(channels == 1 ? gl::Texture::Alpha(w, h) : gl::Texture::FromRGBA(w, h, nullptr, false)) {}

// The UVs put row 0 of a page at v = 0, while the texture takes its rows from the top, which is
// v = 1: a page row y is texture row height - 1 - y, so a block goes in upside down.
void ImagePage::Blit(int x, int y, int w, int h, const std::uint8_t* src, int pad) {
  if (w <= 0 || h <= 0) return;
  const int bw = w + 2 * pad, bh = h + 2 * pad;
  const auto n = static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(bw) * bh * n);
  for (int row = 0; row < bh; ++row) {
    const int sy = std::clamp(bh - 1 - row - pad, 0, h - 1);
    for (int col = 0; col < bw; ++col) {
      const int sx = std::clamp(col - pad, 0, w - 1);
      std::memcpy(&block[(static_cast<std::size_t>(row) * bw + col) * n],
                  src + (static_cast<std::size_t>(sy) * w + sx) * n, n);
    }
  }
  texture->Update(x - pad, height - (y - pad) - bh, bw, bh, block.data());
}

std::optional<glm::u8vec4> ImagePage::Pixel(int x, int y) const {
  return texture->PixelBeforeUpload(x, height - 1 - y);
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
