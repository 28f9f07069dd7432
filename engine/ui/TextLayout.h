#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

// UTF-8 to code points; a broken sequence becomes U+FFFD instead of being dropped silently.
std::u32string DecodeUtf8(std::string_view utf8);

// Text broken into lines that fit a width, measured in pixels (canvas units) at a size.
struct TextLayout {
  struct Line {
    std::u32string text;
    float width = 0;
  };
  std::vector<Line> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
  float lineHeight = 0;
  float ascent = 0;

  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  // Breaks at spaces and at '\n'; a word wider than the limit is broken between letters.
  // Without a font the widths are rough estimates (0.55 em per letter).
  static TextLayout Build(const Font* font, std::string_view utf8, float size, float maxWidth = kNoLimit,
                          float lineSpacing = 1.0f);
  static float Measure(const Font* font, std::u32string_view text, float size);
};

}  // namespace engine::ui
