#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ImagePage.h"

namespace engine::ui {

enum class FontStyle { Regular, Bold };

// Where a glyph's distance-field picture sits, at the bake size.
struct GlyphImage {
  const ImagePage* page = nullptr;
  glm::ivec4 pixels{0};    // x, y (top-left on the page), width, height; zero size for blanks
  glm::vec2 offset{0.0f};  // top-left of the picture from the pen point, pixels, y down
};

// A TrueType face with fallbacks, measured in pixels for a given em size. Glyph pictures are
// signed-distance fields baked once at kBakeSize, so one page serves every text size.
// Measuring needs no GL; baking only happens when something draws.
class Font {
 public:
  static constexpr float kBakeSize = 56.0f;
  static constexpr int kFieldPadding = 7;
  static constexpr int kPageSize = 1024;

  ~Font();
  // The shared font of a style: Comfortaa with DejaVu Sans for missing glyphs. nullptr (and one
  // log line) when no font file is installed; texts then measure with a rough fixed advance.
  static Font* Get(FontStyle style);
  // The first readable file is the main face, the others are fallbacks in order.
  static std::unique_ptr<Font> Load(const std::vector<std::string>& paths);

  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }  // negative
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }
  float Advance(char32_t cp, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  bool HasGlyph(char32_t cp) const;

  const GlyphImage& Glyph(char32_t cp);
  // Bakes the glyphs of `text` not baked yet, the distance fields of many on several threads
  // (a screen's first frame meets dozens of new glyphs at once).
  void Bake(std::u32string_view text);
  const std::vector<std::unique_ptr<ImagePage>>& pages() const { return pages_; }
  const std::string& name() const { return name_; }

 private:
  struct Face;
  struct Resolved {
    int face = 0;
    int glyph = 0;
  };
  struct Field;
  Font() = default;
  Resolved Resolve(char32_t cp) const;
  Field MakeField(Resolved r) const;  // touches nothing shared: safe on any thread
  const GlyphImage& Place(char32_t cp, const Field& field);

  std::string name_;
  std::vector<std::unique_ptr<Face>> faces_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;  // per pixel of em
  mutable std::unordered_map<char32_t, Resolved> resolved_;
  std::unordered_map<char32_t, GlyphImage> glyphs_;
  std::vector<std::unique_ptr<ImagePage>> pages_;
  std::vector<ShelfPacker> packers_;
};

// The new glyphs of many texts about to be drawn, baked together: a screen's first frame meets
// dozens of them, a few per text, and one bake shares them out over several threads.
class GlyphBatch {
 public:
  void Add(Font& font, std::u32string_view glyphs);
  void Bake();

 private:
  std::vector<std::pair<Font*, std::u32string>> wanted_;
};

}  // namespace engine::ui
