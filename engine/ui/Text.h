#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A label in its rectangle: UTF-8 text in the UI font, aligned, optionally wrapped to the
// rectangle's width, with an optional drop shadow. Labels let the pointer through by default.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48.0f;
  FontStyle fontStyle = FontStyle::Bold;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  glm::vec4 shadowColor{0.0f};  // transparent: no shadow
  glm::vec2 shadowOffset{0.0f, -3.0f};

  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 48.0f) : Text() {
    text = std::move(s);
    fontSize = size;
  }

  void SetText(std::string s) { text = std::move(s); }
  Font* font() const { return Font::Get(fontStyle); }
  // Lines as they would be drawn at `width` (wrapping only when `wrap` is on). Kept until
  // the text or its settings change, so a still label is not measured every frame. A new
  // layout's glyphs are baked at once, or left to `batch` when one is given.
  const TextLayout& Layout(float width, GlyphBatch* batch = nullptr) const;
  // Size the text wants: unwrapped, or wrapped at maxWidth.
  glm::vec2 PreferredSize(float maxWidth = TextLayout::kNoLimit) const;

  void Populate(UIMesh& mesh, const RectTransform::Placement& where, float alpha) override;
  void GatherGlyphs(const RectTransform::Placement& where, float alpha, GlyphBatch& batch) override;

 private:
  struct LayoutKey {
    std::string text;
    float size = -1, width = -1, lineSpacing = 1;
    FontStyle style = FontStyle::Bold;
    bool wrap = true;
    bool operator==(const LayoutKey&) const = default;
  };
  mutable LayoutKey cachedKey_;
  mutable TextLayout cached_;
  void AddGlyphs(UIMesh& mesh, const TextLayout& layout, const Rect& r, glm::vec2 scale, glm::vec2 shift,
                 glm::vec4 c) const;
};

}  // namespace engine::ui
