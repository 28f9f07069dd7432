#include "engine/ui/SpriteAtlas.h"

#include <spdlog/spdlog.h>

#include "engine/ui/ImagePage.h"

namespace engine::ui {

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

SpriteAtlas::SpriteAtlas() { AddBuiltIns(); }

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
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
    for (std::size_t k = 0; k < 3; ++k) img.rgba[i + k] = static_cast<std::uint8_t>((img.rgba[i + k] * a + 127) / 255);
  }
  return Place(name, img, border, glm::vec4(0));
}

const Sprite* SpriteAtlas::Add(const std::string& name, const engine::Image& picture, glm::vec4 border) {
  return Add(name, picture.width, picture.height, std::span<const std::uint8_t>(picture.pixels), border);
}

const Sprite* SpriteAtlas::AddBox(const std::string& name, const BoxStyle& style) {
  PaintedShape shape = PaintBox(style);
  return Place(name, shape.image, shape.border, shape.outset);
}

const Sprite* SpriteAtlas::Place(const std::string& name, const RgbaImage& img, glm::vec4 border, glm::vec4 outset) {
  const int w = img.width + 2 * kPadding, h = img.height + 2 * kPadding;
  std::optional<glm::ivec2> at;
  std::size_t page = 0;
  for (; page < packers_.size() && !at; ++page) at = packers_[page].Insert(w, h);
  if (at) {
    --page;
  } else {
    if (w > kPageSize || h > kPageSize) {
      spdlog::error("sprite '{}' ({}x{}) is larger than an atlas page", name, img.width, img.height);
      return nullptr;
    }
    pages_.push_back(std::make_unique<ImagePage>(kPageSize, kPageSize));
    packers_.emplace_back(kPageSize, kPageSize);
    page = pages_.size() - 1;
    at = packers_.back().Insert(w, h);
  }
  ImagePage& p = *pages_[page];
  const glm::ivec2 origin = *at + glm::ivec2(kPadding);
  p.Blit(origin.x, origin.y, img.width, img.height, img.rgba.data(), kPadding);
  Sprite& s = sprites_[name];  // a replaced picture keeps its Sprite, so holders see the new one
  s.name = name;
  s.page = &p;
  s.pixels = {origin.x, origin.y, img.width, img.height};
  s.border = border;
  s.outset = outset;
  return &s;
}

namespace {

BoxStyle Panel() {
  BoxStyle s;
  s.size = {128, 128};
  s.radius = 44;
  s.fillTop = HexColor("#FFF9EE");
  s.fillBottom = HexColor("#FCE9CF");
  s.borderWidth = 6;
  s.borderColor = HexColor("#E3B57E");
  s.shadowOffset = {0, -10};
  s.shadowBlur = 16;
  s.shadowColor = HexColor("#3A220F59");
  return s;
}

BoxStyle Button(const char* top, const char* bottom, const char* rim) {
  BoxStyle s;
  s.size = {112, 112};
  s.radius = 40;
  s.fillTop = HexColor(top);
  s.fillBottom = HexColor(bottom);
  s.borderWidth = 5;
  s.borderColor = HexColor(rim);
  s.lipHeight = 9;
  s.lipColor = HexColor(rim);
  s.shadowOffset = {0, -6};
  s.shadowBlur = 8;
  s.shadowColor = HexColor("#00000040");
  s.gloss = 0.35f;
  return s;
}

BoxStyle Plain(glm::ivec2 size, float radius, const char* fill) {
  BoxStyle s;
  s.size = size;
  s.radius = radius;
  s.fillTop = s.fillBottom = HexColor(fill);
  return s;
}

}  // namespace

const std::vector<std::string>& SpriteAtlas::BuiltInSprites() {
  static const std::vector<std::string> names = {
      "white",        "round_rect",    "round_rect_small", "panel",        "toast",       "button_green",
      "button_orange", "button_blue",  "button_red",       "button_grey",  "bar_bg",      "bar_fill",
      "bar_fill_gold", "badge_red",    "circle",           "circle_shadow", "shine"};
  return names;
}

void SpriteAtlas::AddBuiltIns() {
  AddBox("white", Plain({8, 8}, 0, "#FFFFFF"));
  AddBox("round_rect", Plain({72, 72}, 28, "#FFFFFF"));
  AddBox("round_rect_small", Plain({40, 40}, 12, "#FFFFFF"));
  AddBox("panel", Panel());

  BoxStyle toast = Plain({96, 96}, 36, "#1E2333E6");
  toast.fillTop = HexColor("#2A3045EB");
  toast.shadowOffset = {0, -6};
  toast.shadowBlur = 12;
  toast.shadowColor = HexColor("#00000050");
  AddBox("toast", toast);

  AddBox("button_green", Button("#8BE86F", "#3DB83A", "#2A8A2A"));
  AddBox("button_orange", Button("#FFCB55", "#FF9020", "#C7620E"));
  AddBox("button_blue", Button("#74CCFF", "#2F8CEB", "#1C5FAE"));
  AddBox("button_red", Button("#FF8080", "#E54444", "#A52525"));
  AddBox("button_grey", Button("#DCE0E6", "#AEB4BF", "#7C8390"));

  BoxStyle barBg = Plain({96, 56}, 28, "#00000048");
  barBg.borderWidth = 3;
  barBg.borderColor = HexColor("#FFFFFF99");
  AddBox("bar_bg", barBg);
  BoxStyle fill = Plain({80, 48}, 24, "#4CCB3F");
  fill.fillTop = HexColor("#9BF07A");
  fill.gloss = 0.3f;
  AddBox("bar_fill", fill);
  BoxStyle gold = Plain({80, 48}, 24, "#F7A91B");
  gold.fillTop = HexColor("#FFE27A");
  gold.gloss = 0.3f;
  AddBox("bar_fill_gold", gold);

  BoxStyle badge = Plain({52, 52}, 26, "#F2453D");
  badge.fillTop = HexColor("#FF6B5E");
  badge.borderWidth = 4;
  badge.borderColor = HexColor("#FFFFFF");
  badge.shadowOffset = {0, -3};
  badge.shadowBlur = 4;
  badge.shadowColor = HexColor("#00000055");
  AddBox("badge_red", badge);
  AddBox("circle", Plain({96, 96}, 48, "#FFFFFF"));
  BoxStyle soft = Plain({96, 96}, 48, "#FFFFFF");
  soft.shadowOffset = {0, -5};
  soft.shadowBlur = 8;
  soft.shadowColor = HexColor("#00000048");
  AddBox("circle_shadow", soft);

  const RgbaImage band = PaintShineBand(48, 192, 0.65f);
  Place("shine", band, glm::vec4(0), glm::vec4(0));
}

}  // namespace engine::ui
