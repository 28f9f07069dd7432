#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>

// Our only translation unit with the implementation; kept static so no other user clashes.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine::ui {

struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitScale = 1.0f;  // font units to pixels for a 1 pixel em
};

Font::~Font() = default;

namespace {
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}
}  // namespace

std::unique_ptr<Font> Font::Load(const std::vector<std::string>& paths) {
  std::unique_ptr<Font> font(new Font());
  for (const std::string& path : paths) {
    auto face = std::make_unique<Face>();
    if (!ReadFile(path, face->data)) continue;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
      spdlog::warn("'{}' is not a readable TrueType font", path);
      continue;
    }
    face->unitScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    if (font->faces_.empty()) {
      int ascent = 0, descent = 0, gap = 0;
      stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
      font->ascent_ = static_cast<float>(ascent) * face->unitScale;
      font->descent_ = static_cast<float>(descent) * face->unitScale;
      font->lineGap_ = static_cast<float>(gap) * face->unitScale;
      font->name_ = path;
    }
    font->faces_.push_back(std::move(face));
  }
  if (font->faces_.empty()) return nullptr;
  return font;
}

Font* Font::Get(FontStyle style) {
  static std::unique_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  const int i = style == FontStyle::Bold ? 1 : 0;
  if (!tried[i]) {
    tried[i] = true;
    const std::string comfortaa = "/usr/share/fonts/truetype/comfortaa/";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    fonts[i] = i == 1
                   ? Load({comfortaa + "Comfortaa-Bold.ttf", dejavu + "DejaVuSans-Bold.ttf", dejavu + "DejaVuSans.ttf"})
                   : Load({comfortaa + "Comfortaa-Regular.ttf", dejavu + "DejaVuSans.ttf"});
    if (!fonts[i])
      spdlog::error("no UI font found (install fonts-comfortaa or fonts-dejavu-core); texts will not draw");
  }
  return fonts[i].get();
}

Font::Resolved Font::Resolve(char32_t cp) const {
  if (auto it = resolved_.find(cp); it != resolved_.end()) return it->second;
  Resolved r;
  for (std::size_t f = 0; f < faces_.size(); ++f)
    if (int g = stbtt_FindGlyphIndex(&faces_[f]->info, static_cast<int>(cp)); g != 0) {
      r = {static_cast<int>(f), g};
      break;
    }
  resolved_.emplace(cp, r);  // glyph 0 of the main face is its "missing" box
  return r;
}

bool Font::HasGlyph(char32_t cp) const { return Resolve(cp).glyph != 0; }

float Font::Advance(char32_t cp, float size) const {
  const Resolved r = Resolve(cp);
  const Face& face = *faces_[static_cast<std::size_t>(r.face)];
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face.info, r.glyph, &advance, &bearing);
  return static_cast<float>(advance) * face.unitScale * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  const Resolved a = Resolve(left), b = Resolve(right);
  if (a.face != b.face) return 0.0f;
  const Face& face = *faces_[static_cast<std::size_t>(a.face)];
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, a.glyph, b.glyph)) * face.unitScale * size;
}

const GlyphImage& Font::Glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  GlyphImage& out = glyphs_[cp];
  const Resolved r = Resolve(cp);
  Face& face = *faces_[static_cast<std::size_t>(r.face)];
  int w = 0, h = 0, xoff = 0, yoff = 0;
  constexpr float kOnEdge = 128.0f;
  unsigned char* field =
      stbtt_GetGlyphSDF(&face.info, face.unitScale * kBakeSize, r.glyph, kFieldPadding,
                        static_cast<unsigned char>(kOnEdge), kOnEdge / kFieldPadding, &w, &h, &xoff, &yoff);
  if (!field) return out;  // a blank such as the space
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = field[i];
  stbtt_FreeSDF(field, nullptr);

  std::optional<glm::ivec2> at;
  std::size_t page = 0;
  for (; page < packers_.size() && !at; ++page) at = packers_[page].Insert(w + 2, h + 2);
  if (at) {
    --page;
  } else {
    pages_.push_back(std::make_unique<ImagePage>(kPageSize, kPageSize));
    packers_.emplace_back(kPageSize, kPageSize);
    page = pages_.size() - 1;
    at = packers_.back().Insert(w + 2, h + 2);
    if (!at) return out;
  }
  ImagePage& p = *pages_[page];
  p.Blit(at->x + 1, at->y + 1, w, h, rgba.data(), 1);
  out.page = &p;
  out.pixels = {at->x + 1, at->y + 1, w, h};
  out.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
  return out;
}

}  // namespace engine::ui
