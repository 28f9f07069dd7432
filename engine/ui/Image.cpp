/*
 * Turns an image element into coloured, textured triangles in a UIMesh. Populate works out the
 * colour, page and rectangle, then hands over to an Add method chosen by type. Sliced and straight
 * fills end in AddSimple quads, while a radial fill builds a fan of triangles around the centre.
 * Texture coordinates come from UV, which falls back to the atlas's white sprite, so a plain
 * colour takes the same path as a picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIMesh.h"

namespace engine::ui {

bool Image::SetSprite(std::string_view name) {
  // A failed lookup also drops the previous sprite, so the element then draws as a plain coloured
  // rectangle.
  sprite_ = SpriteAtlas::Instance().Find(name);
  if (!sprite_) spdlog::warn("no sprite named '{}' in the atlas", name);
  return sprite_ != nullptr;
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  if (RectTransform* rt = rectTransform()) {
    rt->anchorMax = rt->anchorMin;  // a native size only means something without stretching
    rt->sizeDelta = sprite_->nativeSize() / pixelsPerUnitMultiplier;
  }
}

glm::vec2 Image::UV(glm::vec2 frac) const {
  if (sprite_) return sprite_->UV(frac);
  // No sprite: the middle of the plain white square, so the colour shows as it is.
  const Sprite* white = SpriteAtlas::Instance().white();
  return white ? white->UV(glm::vec2(0.5f)) : glm::vec2(0.5f);
}

void Image::Populate(UIMesh& mesh, const RectTransform::Placement& where, float alpha) {
  const glm::vec4 c = FinalColor(alpha);
  if (c.a <= 0.0f) return;
  const Sprite* white = sprite_ ? nullptr : SpriteAtlas::Instance().white();
  mesh.Use(sprite_ ? sprite_->page : (white ? white->page : nullptr), false);

  Rect r = where.rect();
  // Canvas units per sprite pixel: an element scale of 2 with a multiplier of 4 gives 0.5, so a 20
  // pixel border is drawn 10 units wide. The sign is dropped because where.rect() has already
  // sorted the corners of a flipped element.
  const glm::vec2 scale = glm::abs(where.scale) / std::max(pixelsPerUnitMultiplier, 1e-3f);
  if (sprite_) {
    // Shadows and lips of drawn shapes spill outside the element's rectangle.
    r.min -= glm::vec2(sprite_->outset.x, sprite_->outset.y) * scale;
    r.max += glm::vec2(sprite_->outset.z, sprite_->outset.w) * scale;
  }
  if (preserveAspect && sprite_ && type != ImageType::Sliced) {
    const glm::vec2 px = sprite_->pixelSize();
    // The smaller ratio makes the whole picture fit: 100 x 50 pixels in a 200 x 200 rectangle
    // gives min(2, 4) = 2, so it is drawn 200 x 100 around the same centre.
    const float k = std::min(r.width() / px.x, r.height() / px.y);
    const glm::vec2 half = px * k * 0.5f, mid = r.center();
    r = {mid - half, mid + half};
  }
  // A full-screen opaque picture or colour (a backdrop, a dark modal) hides all drawn before it.
  const Sprite* drawn = sprite_ ? sprite_ : white;
  if (type != ImageType::Filled && drawn && drawn->opaque && mesh.Covers(r.min, r.max)) {
    if (c.a >= UIMesh::kCoverAlpha)
      mesh.MarkCover();
    else if (!sprite_)
      mesh.MarkDim(c);  // a plain see-through colour: stacked dims are drawn as one
  }
  switch (type) {
    case ImageType::Simple: AddSimple(mesh, r, {0, 0}, {1, 1}, c); break;
    case ImageType::Sliced:
      if (sprite_ && sprite_->hasBorder())
        AddSliced(mesh, r, scale, c);
      else
        AddSimple(mesh, r, {0, 0}, {1, 1}, c);
      break;
    case ImageType::Filled: AddFilled(mesh, r, scale, c); break;
  }
}

void Image::AddSimple(UIMesh& mesh, const Rect& r, glm::vec2 f0, glm::vec2 f1, glm::vec4 c) const {
  // Empty cells are expected here: a nine-slice with a zero border on one side produces them.
  if (r.width() <= 0 || r.height() <= 0) return;
  mesh.AddQuad({r.min, UV(f0), c}, {{r.max.x, r.min.y}, UV({f1.x, f0.y}), c}, {r.max, UV(f1), c},
               {{r.min.x, r.max.y}, UV({f0.x, f1.y}), c});
}

void Image::AddSliced(UIMesh& mesh, const Rect& r, glm::vec2 scale, glm::vec4 c) const {
  const glm::vec2 px = sprite_->pixelSize();
  const glm::vec4 b = sprite_->border;
  // Border order is left, bottom, right, top. These are the drawn corner sizes; the texture cuts
  // below keep the unscaled border, so a shrunken corner still shows its whole picture.
  glm::vec4 d(b.x * scale.x, b.y * scale.y, b.z * scale.x, b.w * scale.y);
  // An element smaller than its corners shrinks the corners rather than overlapping them.
  if (const float w = d.x + d.z; w > r.width() && w > 0) d.x *= r.width() / w, d.z *= r.width() / w;
  // Borders of 30 + 30 in a height of 40 are both scaled by 40/60 to about 20, which leaves the
  // middle row with no height.
  if (const float h = d.y + d.w; h > r.height() && h > 0) d.y *= r.height() / h, d.w *= r.height() / h;
  const std::array<float, 4> xs{r.min.x, r.min.x + d.x, r.max.x - d.z, r.max.x};
  const std::array<float, 4> ys{r.min.y, r.min.y + d.y, r.max.y - d.w, r.max.y};
  const std::array<float, 4> us{0, b.x / px.x, 1 - b.z / px.x, 1};
  const std::array<float, 4> vs{0, b.y / px.y, 1 - b.w / px.y, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect cell{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      AddSimple(mesh, cell, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r, glm::vec2 sliceScale, glm::vec4 c) const {
  // Clamped again because fillAmount is a public field that can be set without SetFillAmount.
  const float a = std::clamp(fillAmount, 0.0f, 1.0f);
  if (a <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    AddRadial(mesh, r, c);
    return;
  }
  Rect part = r;
  glm::vec2 f0(0), f1(1);
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  const float len = r.size()[axis] * a;
  // With x from 0 to 200 and a fill of 0.25, origin 0 keeps 0 to 50 with texture 0 to 0.25; any
  // other origin keeps 150 to 200 with texture 0.75 to 1.
  if (fillOrigin == 0) {
    part.max[axis] = r.min[axis] + len;
    f1[axis] = a;
  } else {
    part.min[axis] = r.max[axis] - len;
    f0[axis] = 1 - a;
  }
  // A sliced sprite keeps its rounded ends at any fill, like a bar that grows.
  if (sprite_ && sprite_->hasBorder())
    AddSliced(mesh, part, sliceScale, c);
  else
    AddSimple(mesh, part, f0, f1, c);
}

void Image::AddRadial(UIMesh& mesh, const Rect& r, glm::vec4 c) const {
  constexpr float pi = std::numbers::pi_v<float>;
  const glm::vec2 mid = r.center(), half = r.size() * 0.5f;
  // The vertex lambda below divides by the rectangle's size, so an empty one must leave here.
  if (half.x <= 0 || half.y <= 0) return;
  static constexpr std::array<float, 4> startOf{-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left (x pi)
  const float start = startOf[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))] * pi;
  // y points up, so a clockwise sweep is negative. From the top (0.5 pi), a clockwise fill of 0.25
  // sweeps -0.5 pi and ends at 0, the right side.
  const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 2 * pi * (fillClockwise ? -1.0f : 1.0f);
  // Angles where the sweep meets the rectangle, corners included so the edges stay straight.
  std::vector<float> angles{start, start + sweep};
  const float corner = std::atan2(half.y, half.x);
  // The start lies between -0.5 pi and pi and the sweep reaches up to 2 pi either way, so corners
  // are tried at several whole turns to cover -2.5 pi to 3 pi.
  for (int k = -2; k <= 2; ++k) {
    for (float base : {corner, pi - corner, pi + corner, 2 * pi - corner}) {
      const float a = base + static_cast<float>(k) * 2 * pi;
      // Negative only strictly between the two ends, so a corner that falls exactly on an end is
      // not added twice.
      if ((a - start) * (a - start - sweep) < 0) angles.push_back(a);
    }
  }
  std::sort(angles.begin(), angles.end());
  // Keeps the angles running from the start to the end of the sweep in both directions.
  if (sweep < 0) std::reverse(angles.begin(), angles.end());
  auto edge = [&](float angle) {
    const glm::vec2 dir(std::cos(angle), std::sin(angle));
    // A ray parallel to a pair of sides never meets them; the huge length lets the other axis win
    // the min below.
    const float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f;
    const float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f;
    return mid + dir * std::min(tx, ty);
  };
  // Texture coordinates follow the position in the full rectangle, so a partial fill cuts the
  // picture instead of squeezing it.
  auto vertex = [&](glm::vec2 p) { return UIVertex{p, UV((p - r.min) / r.size()), c}; };
  const UIVertex centre = vertex(mid);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    mesh.AddTriangle(centre, vertex(edge(angles[i])), vertex(edge(angles[i + 1])));
}

}  // namespace engine::ui
