/*
 * Decodes UTF-8 and breaks it greedily into lines, one paragraph per '\n'. Words are added while
 * the whole line still measures within the limit; otherwise the line is closed and the same word
 * is tried again on an empty one. Every line passes through one step that trims and measures it,
 * and the block's size comes from the results.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of bytes that follow, or -1 for a byte that cannot
    // start a sequence. For C3 A9 one byte follows: (0x03 << 6) | 0x29 = 0xE9.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skipping just one byte keeps what follows a broken sequence: E2 41 becomes U+FFFD and then
      // 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

float TextLayout::Measure(const Font* font, std::u32string_view text, float size) {
  if (!font) return static_cast<float>(text.size()) * size * 0.55f;
  float w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += font->Advance(text[i], size);
    if (i + 1 < text.size()) w += font->Kerning(text[i], text[i + 1], size);
  }
  return w;
}

TextLayout TextLayout::Build(const Font* font, std::string_view utf8, float size, float maxWidth, float lineSpacing) {
  TextLayout out;
  out.lineHeight = (font ? font->LineHeight(size) : size * 1.2f) * lineSpacing;
  out.ascent = font ? font->Ascent(size) : size * 0.8f;
  const std::u32string all = DecodeUtf8(utf8);
  auto push = [&](std::u32string line) {
    while (!line.empty() && line.back() == U' ') line.pop_back();  // trailing spaces take no room
    const float w = Measure(font, line, size);
    out.lines.push_back({std::move(line), w});
  };
  auto fits = [&](std::u32string_view s) { return Measure(font, s, size) <= maxWidth + 1e-3f; };

  std::size_t start = 0;
  // The <= lets a final '\n' open one more, empty line: "a\n" gives two lines, and empty text
  // gives one.
  while (start <= all.size()) {
    const std::size_t nl = all.find(U'\n', start);
    const std::u32string_view para =
        std::u32string_view(all).substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    std::u32string line;
    const std::size_t linesBefore = out.lines.size();
    std::size_t i = 0;
    while (i < para.size()) {
      // Next word with the spaces before it.
      std::size_t j = i;
      while (j < para.size() && para[j] == U' ') ++j;
      while (j < para.size() && para[j] != U' ') ++j;
      std::u32string candidate = line + std::u32string(para.substr(i, j - i));
      if (fits(candidate)) {
        line = std::move(candidate);
        // i moves only when text is consumed, so a word that did not fit is measured afresh on the
        // next round.
        i = j;
        continue;
      }
      if (!line.empty()) {
        push(std::move(line));
        line.clear();
        while (i < para.size() && para[i] == U' ') ++i;  // the break eats the spaces
        continue;
      }
      // A single word too wide for the line: as many letters as fit, at least one.
      std::size_t k = i + 1;
      while (k < j && fits(para.substr(i, k + 1 - i))) ++k;
      push(std::u32string(para.substr(i, k - i)));
      // The rest of the word goes round again: ten equal letters with room for four give lines of
      // 4 and 4, and the last 2 may share a line with the next word.
      i = k;
    }
    if (!line.empty() || out.lines.size() == linesBefore) push(std::move(line));  // empty paragraphs keep their line
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  for (const Line& l : out.lines) out.width = std::max(out.width, l.width);
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  return out;
}

}  // namespace engine::ui
