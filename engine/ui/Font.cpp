/*
 * Loads TrueType faces as a chain of fallbacks, scales their metrics to a wanted size and keeps
 * glyph distance fields packed into image pages. A character passes through Resolve (which face
 * and glyph), MakeField (its distance bytes) and Place (its spot on a page, recorded in glyphs_).
 * Bake may run MakeField on several threads, while Resolve and Place stay on the calling thread
 * because they change shared containers. GlyphBatch collects text per font, so that each font
 * bakes it in one go.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <system_error>

#include <spdlog/spdlog.h>

// Our only translation unit with the implementation; kept static so no other user clashes.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine::ui {

// `info` keeps a pointer into `data`, so the bytes must stay in place and unchanged for as long as
// the face is used.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitScale = 1.0f;  // font units to pixels for a 1 pixel em
};

// Defined here because destroying the faces needs the complete Face type.
Font::~Font() = default;

namespace {
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  // Opened at the end so that tellg gives the size; a failed tellg returns -1, which is clamped to
  // 0 and ends as a failed read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // In one read: a character at a time costs a launch milliseconds per face.
  out.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return in && !out.empty();
}
}  // namespace

// Tries the paths in order of preference and skips those that can't be read. The first face that
// loads sets the metrics and the name, the rest only supply glyphs it lacks. Returns nullptr when
// none loads.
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
      // stb_truetype reports the descent as a negative number for fonts that reach below the
      // baseline, and the sign is kept.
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
    // Marked before loading, so a failure is logged once and later calls return nullptr without
    // touching the disk.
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
  // Misses are cached as well, so an unknown character searches the faces only once.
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
  // For a face of 2048 units per em, unitScale is 1/2048, so an advance of 1024 at size 32 is 16
  // pixels.
  return static_cast<float>(advance) * face.unitScale * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  const Resolved a = Resolve(left), b = Resolve(right);
  // Glyph indices mean something only within their own face, so a pair from two faces has no
  // kerning to look up.
  if (a.face != b.face) return 0.0f;
  const Face& face = *faces_[static_cast<std::size_t>(a.face)];
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, a.glyph, b.glyph)) * face.unitScale * size;
}

struct Font::Field {
  std::vector<std::uint8_t> distances;  // a byte a pixel; empty for a blank such as the space
  int width = 0, height = 0, xoff = 0, yoff = 0;
};

// Reads the face and changes no member, which lets Bake call it from several threads at once.
Font::Field Font::MakeField(Resolved r) const {
  const Face& face = *faces_[static_cast<std::size_t>(r.face)];
  Field out;
  constexpr float kOnEdge = 128.0f;
  // The edge is stored as 128 and the value falls by 128 / kFieldPadding per pixel outwards,
  // reaching 0 where the padding ends. Sampled as 128/255, the edge is the 0.502 in the canvas
  // shader.
  unsigned char* field = stbtt_GetGlyphSDF(&face.info, face.unitScale * kBakeSize, r.glyph, kFieldPadding,
                                           static_cast<unsigned char>(kOnEdge), kOnEdge / kFieldPadding, &out.width,
                                           &out.height, &out.xoff, &out.yoff);
  // Null for a glyph without an outline, such as the space; the empty field tells Place there is
  // nothing to pack.
  if (!field) return out;
  out.distances.assign(field, field + static_cast<std::size_t>(out.width) * out.height);
  stbtt_FreeSDF(field, nullptr);
  return out;
}

const GlyphImage& Font::Glyph(char32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  return Place(cp, MakeField(Resolve(cp)));
}

void Font::Bake(std::u32string_view text) {
  // Holds each character once, so that no field is computed twice.
  std::vector<char32_t> missing;
  for (char32_t cp : text)
    if (!glyphs_.contains(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
  // A few glyphs are not worth a thread; Glyph bakes them as they come.
  constexpr std::size_t kLeast = 4;
#ifdef __EMSCRIPTEN__
  constexpr std::size_t kMostThreads = 1;  // a page has one thread
#else
  constexpr std::size_t kMostThreads = 8;
#endif
  if (missing.size() < 2 * kLeast) return;
  std::vector<Resolved> resolved;
  // Resolve writes to its cache, so it has to finish here before any helper starts.
  for (char32_t cp : missing) resolved.push_back(Resolve(cp));
  std::vector<Field> fields(missing.size());
  const std::size_t threads = std::min(kMostThreads, missing.size() / kLeast);
  // Rounded up so that the chunks cover everything: 22 glyphs give min(8, 22 / 4) = 5 threads and
  // chunks of 5, the last one holding 2. With one thread the chunk is the whole list and no helper
  // is started.
  const std::size_t chunk = (missing.size() + threads - 1) / threads;
  auto bake = [&](std::size_t from) {
    for (std::size_t i = from; i < std::min(from + chunk, fields.size()); ++i) fields[i] = MakeField(resolved[i]);
  };
  std::vector<std::future<void>> helpers;
  std::size_t from = chunk;
  try {
    for (; from < fields.size(); from += chunk) helpers.push_back(std::async(std::launch::async, bake, from));
  } catch (const std::system_error&) {  // no threads to be had: the rest here
    // `from` advances only after a helper has started, so this resumes at the very chunk whose
    // launch failed.
    for (; from < fields.size(); from += chunk) bake(from);
  }
  // The calling thread takes the first chunk itself.
  bake(0);
  // Waits for every helper before the fields are read, and passes on an exception thrown in one.
  for (auto& h : helpers) h.get();
  for (std::size_t i = 0; i < missing.size(); ++i) Place(missing[i], fields[i]);
}

// Keyed by the font's address, which therefore has to stay valid until Bake has run.
void GlyphBatch::Add(Font& font, std::u32string_view glyphs) {
  auto it = std::find_if(wanted_.begin(), wanted_.end(), [&](const auto& w) { return w.first == &font; });
  if (it == wanted_.end()) it = wanted_.insert(wanted_.end(), {&font, {}});
  it->second += glyphs;
}

void GlyphBatch::Bake() {
  for (auto& [font, glyphs] : wanted_) font->Bake(glyphs);
  wanted_.clear();
}

const GlyphImage& Font::Place(char32_t cp, const Field& field) {
  // The entry is made first, so a blank or unplaceable glyph is remembered as an image without a
  // page and not baked again.
  GlyphImage& out = glyphs_[cp];
  if (field.distances.empty()) return out;
  const int w = field.width, h = field.height;
  std::optional<glm::ivec2> at;
  std::size_t page = 0;
  // The extra 2 leave a one pixel border on each side of the glyph, which keeps neighbours apart
  // when the page is sampled.
  for (; page < packers_.size() && !at; ++page) at = packers_[page].Insert(w + 2, h + 2);
  if (at) {
    // The loop steps on once more after a successful insert: a spot found on page 0 leaves it with
    // page = 1.
    --page;
  } else {
    // pages_ and packers_ grow together, since one index serves both.
    pages_.push_back(std::make_unique<ImagePage>(kPageSize, kPageSize, 1));
    packers_.emplace_back(kPageSize, kPageSize);
    page = pages_.size() - 1;
    at = packers_.back().Insert(w + 2, h + 2);
    // Too large even for an empty page: the image stays without one.
    if (!at) return out;
  }
  ImagePage& p = *pages_[page];
  p.Blit(at->x + 1, at->y + 1, w, h, field.distances.data(), 1);
  out.page = &p;
  out.pixels = {at->x + 1, at->y + 1, w, h};
  out.offset = {static_cast<float>(field.xoff), static_cast<float>(field.yoff)};
  return out;
}

}  // namespace engine::ui
