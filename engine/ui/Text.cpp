/*
 * Turns a label's string into glyph quads, drop shadow first, through a layout cached per label.
 * Gathering and populating pass the same width, so when gathering comes first, its layout is
 * reused and its new glyphs are already in the batch; otherwise populating lays the text out and
 * bakes at once. Layouts are in unscaled units, and the placement's scale is applied only when
 * quads are made.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/UIMesh.h"

namespace engine::ui {

const TextLayout& Text::Layout(float width, GlyphBatch* batch) const {
  // With wrapping off the width in the key is infinite, so resizing the rectangle does not force a
  // new layout.
  LayoutKey key{text, fontSize, wrap ? width : TextLayout::kNoLimit, lineSpacing, fontStyle, wrap};
  if (!(key == cachedKey_)) {
    cached_ = TextLayout::Build(font(), text, fontSize, key.width, lineSpacing);
    cachedKey_ = std::move(key);
    // Only drawing lays a text out: its new glyphs are baked together.
    if (Font* f = font()) {
      std::u32string glyphs;
      for (const TextLayout::Line& line : cached_.lines) glyphs += line.text;
      if (batch)
        batch->Add(*f, glyphs);
      else
        f->Bake(glyphs);
    }
  }
  return cached_;
}

glm::vec2 Text::PreferredSize(float maxWidth) const {
  // Built apart from the cache, so measuring neither disturbs the drawn layout nor bakes glyphs.
  // Rounding up keeps a rectangle of this size from being narrower than the text.
  const TextLayout l = TextLayout::Build(font(), text, fontSize, maxWidth, lineSpacing);
  return {std::ceil(l.width), std::ceil(l.height)};
}

void Text::GatherGlyphs(const RectTransform::Placement& where, float alpha, GlyphBatch& batch) {
  if (!text.empty() && font() && FinalColor(alpha).a > 0.0f) Layout(where.size.x, &batch);
}

void Text::Populate(UIMesh& mesh, const RectTransform::Placement& where, float alpha) {
  if (text.empty() || !font()) return;
  const glm::vec4 c = FinalColor(alpha);
  if (c.a <= 0.0f) return;
  const TextLayout& layout = Layout(where.size.x);
  const Rect r = where.rect();
  const glm::vec2 scale = where.scale;
  if (shadowColor.a > 0) {
    // The shadow fades with the label: a shadow alpha of 0.5 under a colour alpha of 0.5, with the
    // rest at 1, draws at 0.25.
    const glm::vec4 sc = shadowColor * glm::vec4(1, 1, 1, alpha * color.a * tint.a);
    AddGlyphs(mesh, layout, r, scale, shadowOffset * scale, sc);
  }
  AddGlyphs(mesh, layout, r, scale, glm::vec2(0), c);
}

void Text::AddGlyphs(UIMesh& mesh, const TextLayout& layout, const Rect& r, glm::vec2 scale, glm::vec2 shift,
                     glm::vec4 c) const {
  Font& f = *font();
  const int a = static_cast<int>(alignment);
  // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, so column 1, row
  // 2.
  const int column = a % 3, row = a / 3;
  const float blockHeight = layout.height * scale.y;
  // Top of the text block, from the vertical alignment.
  float top = row == 0 ? r.max.y : row == 1 ? r.center().y + blockHeight * 0.5f : r.min.y + blockHeight;
  const float k = fontSize / Font::kBakeSize;
  for (std::size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLayout::Line& line = layout.lines[li];
    const float w = line.width * scale.x;
    float pen = column == 0 ? r.min.x : column == 1 ? r.center().x - w * 0.5f : r.max.x - w;
    const float baseline = top - (static_cast<float>(li) * layout.lineHeight + layout.ascent) * scale.y;
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const char32_t cp = line.text[i];
      const GlyphImage& g = f.Glyph(cp);
      // Glyphs without a picture add no quad but still move the pen below.
      if (g.page && g.pixels.z > 0) {
        const ImagePage& p = *g.page;
        const glm::vec2 tl(pen + g.offset.x * k * scale.x, baseline - g.offset.y * k * scale.y);
        const glm::vec2 br =
            tl + glm::vec2(static_cast<float>(g.pixels.z), -static_cast<float>(g.pixels.w)) * k * scale;
        const float u0 = static_cast<float>(g.pixels.x) / static_cast<float>(p.width);
        const float u1 = static_cast<float>(g.pixels.x + g.pixels.z) / static_cast<float>(p.width);
        const float v0 = static_cast<float>(g.pixels.y) / static_cast<float>(p.height);
        const float v1 = static_cast<float>(g.pixels.y + g.pixels.w) / static_cast<float>(p.height);
        mesh.Use(g.page, true);
        mesh.AddQuad({glm::vec2(tl.x, br.y) + shift, {u0, v1}, c}, {br + shift, {u1, v1}, c},
                     {glm::vec2(br.x, tl.y) + shift, {u1, v0}, c}, {tl + shift, {u0, v0}, c});
      }
      pen += f.Advance(cp, fontSize) * scale.x;
      // Kerning applies between neighbours on one line, just as in TextLayout::Measure; if the two
      // differed, centred and right-aligned lines would drift from their measured width.
      if (i + 1 < line.text.size()) pen += f.Kerning(cp, line.text[i + 1], fontSize) * scale.x;
    }
  }
}

}  // namespace engine::ui
