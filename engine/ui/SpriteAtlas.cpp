/*
 * Packs named pictures into padded areas of shared pages and hands out pointers to the sprites
 * that say where each one sits. Straight-alpha pictures are premultiplied on the way in, painted
 * shapes arrive premultiplied, and both go through the same placing step. Deferred makers wait
 * under their name until a lookup runs them. Pages and packers are parallel lists: the packer at
 * an index hands out the room of the page at that index, so both must grow together.
 */
#include "engine/ui/SpriteAtlas.h"

#include <spdlog/spdlog.h>

#include "engine/ui/ImagePage.h"

namespace engine::ui {

// On a page 1024 high, a sprite at y 100 and 50 high maps frac.y 0 to 150/1024 and frac.y 1 to
// 100/1024. Without a page the fraction comes back unchanged.
glm::vec2 Sprite::UV(glm::vec2 frac) const {
  if (!page) return frac;
  const float x = static_cast<float>(pixels.x) + frac.x * static_cast<float>(pixels.z);
  // Row 0 of a page is its top; the sprite's bottom is its last row.
  const float y = static_cast<float>(pixels.y) + (1.0f - frac.y) * static_cast<float>(pixels.w);
  return {x / static_cast<float>(page->width), y / static_cast<float>(page->height)};
}

SpriteAtlas& SpriteAtlas::Instance() {
  static SpriteAtlas atlas;
  return atlas;
}

SpriteAtlas::SpriteAtlas() {
  BoxStyle white;
  white.size = {8, 8};
  white.radius = 0;
  // Being the first picture in, the white square creates the smaller first page; pages added after
  // it are full size.
  white_ = AddPainted(kWhite, PaintBox(white));
}

const Sprite* SpriteAtlas::Find(std::string_view name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
  auto later = deferred_.find(name);
  if (later == deferred_.end()) return nullptr;
  // The maker leaves the map before it runs, so an entry is tried once: if its picture cannot be
  // placed, later lookups return nullptr.
  const auto picture = std::move(later->second);
  deferred_.erase(later);
  return Add(std::string(name), picture());
}

void SpriteAtlas::AddDeferred(const std::string& name, std::function<engine::Image()> picture) {
  if (!Has(name)) deferred_.emplace(name, std::move(picture));
}

std::vector<std::string> SpriteAtlas::names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(name);
  return out;
}

const Sprite* SpriteAtlas::Add(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                               glm::vec4 border) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    spdlog::error("sprite '{}': {}x{} picture with {} bytes of RGBA", name, width, height, rgba.size());
    return nullptr;
  }
  RgbaImage img{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    const unsigned a = img.rgba[i + 3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101, where
    // plain division would give 100.
    for (std::size_t k = 0; k < 3; ++k) img.rgba[i + k] = static_cast<std::uint8_t>((img.rgba[i + k] * a + 127) / 255);
  }
  return Place(name, img, border, glm::vec4(0));
}

const Sprite* SpriteAtlas::Add(const std::string& name, const engine::Image& picture, glm::vec4 border) {
  return Add(name, picture.width, picture.height, std::span<const std::uint8_t>(picture.pixels), border);
}

const Sprite* SpriteAtlas::AddPainted(const std::string& name, const PaintedShape& shape) {
  return Place(name, shape.image, shape.border, shape.outset);
}

const Sprite* SpriteAtlas::Place(const std::string& name, const RgbaImage& img, glm::vec4 border, glm::vec4 outset) {
  const int w = img.width + 2 * kPadding, h = img.height + 2 * kPadding;
  std::optional<glm::ivec2> at;
  std::size_t page = 0;
  for (; page < packers_.size() && !at; ++page) at = packers_[page].Insert(w, h);
  if (at) {
    // The loop steps page once more after a successful insert, so a hit on page 0 leaves 1 here.
    --page;
  } else {
    if (w > kPageSize || h > kPageSize) {
      spdlog::error("sprite '{}' ({}x{}) is larger than an atlas page", name, img.width, img.height);
      return nullptr;
    }
    const int side = pages_.empty() && w <= kFirstPageSize && h <= kFirstPageSize ? kFirstPageSize : kPageSize;
    pages_.push_back(std::make_unique<ImagePage>(side, side));
    packers_.emplace_back(side, side);
    page = pages_.size() - 1;
    at = packers_.back().Insert(w, h);
  }
  ImagePage& p = *pages_[page];
  const glm::ivec2 origin = *at + glm::ivec2(kPadding);
  p.Blit(origin.x, origin.y, img.width, img.height, img.rgba.data(), kPadding);
  deferred_.erase(name);       // placed now: a deferred maker for the name is void
  Sprite& s = sprites_[name];  // a replaced picture keeps its Sprite, so holders see the new one
  s.name = name;
  s.page = &p;
  s.pixels = {origin.x, origin.y, img.width, img.height};
  s.border = border;
  s.outset = outset;
  s.opaque = true;
  for (std::size_t i = 3; i < img.rgba.size() && s.opaque; i += 4) s.opaque = img.rgba[i] == 255;
  return &s;
}

}  // namespace engine::ui
