/*
 * Makes the look of the tokens and caches it: one disc mesh shared by all, and per model id a
 * padded picture texture with a body colour taken from the same pixels. MaterialFor asks
 * PictureFor, which on a miss takes the art pack's picture, a placeholder, or a face drawn in
 * code, and fills both maps. Textures can also be padded without the cache, at once or when first
 * drawn. Clear drops the textures and the mesh, and the next request builds them again.
 */
#include "content/showcase/TokenArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/art/ArtPack.h"
#include "content/art/EmojiArt.h"
#include "engine/render/Primitives.h"

namespace content {
namespace {

// Turns a hue in turns into a fully saturated colour. For h = 0 the folded values are (3, 1, 1);
// less 1 and clamped, they give pure red. One third gives green.
glm::vec3 Hue(float h) {
  const glm::vec3 k = glm::abs(glm::fract(glm::vec3(h) + glm::vec3(0.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
  return glm::clamp(k - 1.0f, 0.0f, 1.0f);
}

}  // namespace

TokenArt& TokenArt::Get() {
  // Being static, it lives until the process exits, and so does what it caches unless Clear is
  // called earlier.
  static TokenArt art;  // shared by every token of the run
  return art;
}

const std::shared_ptr<engine::Mesh>& TokenArt::mesh() {
  // Built on first use and again after Clear. Callers get a reference to the member itself, so one
  // that must outlast Clear should copy the shared_ptr.
  if (!mesh_) {
    // Software GL pays per triangle: enough segments for a round rim, no more.
    mesh_ = engine::Primitives::RoundedDisc(kRadius, kThickness, 24, 2);
    // The shadow pass gets the same outline with half the segments, 12 instead of 24.
    mesh_->SetShadowProxy(engine::Primitives::RoundedDisc(kRadius, kThickness, 12, 2));
  }
  return mesh_;
}

TokenArt::TokenArt() = default;
TokenArt::~TokenArt() = default;

void TokenArt::Clear() {
  pictures_.clear();
  mesh_.reset();
}

namespace {

// Margin per side, from the longer edge and at least 2 pixels. A 128 by 128 picture gets 128 / 14
// = 9, so its texture is 146 by 146. Padded and both texture makers use this one function, which
// keeps the declared size and the pixel data in step.
int Margin(int width, int height) { return std::max(2, std::max(width, height) / 14); }

std::vector<std::uint8_t> Padded(int width, int height, const std::uint8_t* rgba) {
  const int margin = Margin(width, height);
  const int w = width + 2 * margin, h = height + 2 * margin;
  // Zero fill makes the margin fully transparent; the rows are then copied into the middle. The
  // input has straight alpha, and the multiplication below rounds to nearest: 200 at alpha 128
  // becomes 100.
  std::vector<std::uint8_t> padded(static_cast<std::size_t>(w) * h * 4, 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(&padded[(static_cast<std::size_t>(y + margin) * w + margin) * 4],
                rgba + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
  // Decal pictures are premultiplied, so filtering across the edge never darkens the outline.
  for (std::size_t i = 0; i < padded.size(); i += 4)
    for (int c = 0; c < 3; ++c) padded[i + c] = static_cast<std::uint8_t>((padded[i + c] * padded[i + 3] + 127) / 255);
  return padded;
}

}  // namespace

std::shared_ptr<engine::gl::Texture> TokenArt::PaddedTexture(int width, int height, const std::uint8_t* rgba) {
  const int margin = Margin(width, height);
  // The padded pixels are a temporary, so the pointer is valid only during this call.
  return engine::gl::Texture::FromRGBA(width + 2 * margin, height + 2 * margin, Padded(width, height, rgba).data(),
                                       true);
}

std::shared_ptr<engine::gl::Texture> TokenArt::DeferredPaddedTexture(int width, int height,
                                                                     std::function<engine::Image()> picture) {
  // The padded size is fixed now, before the picture exists, so the caller has to know the
  // picture's dimensions in advance.
  const int margin = Margin(width, height);
  return engine::gl::Texture::Deferred(width + 2 * margin, height + 2 * margin, true,
                                       [width, height, picture = std::move(picture)] {
                                         const engine::Image image = picture();
                                         // Padded reads width * height * 4 bytes, so a picture of
                                         // another size yields no pixels instead of a read outside
                                         // its buffer.
                                         if (image.width != width || image.height != height)
                                           return std::vector<std::uint8_t>();
                                         return Padded(width, height, image.pixels.data());
                                       });
}

std::vector<std::uint8_t> DrawFallbackPicture(int modelId, int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
  // Each id moves the hue by 0.137 of a turn, so neighbouring ids differ clearly: id 1 gives
  // 0.137, and id 8 wraps from 1.096 to 0.096.
  const glm::vec3 body = glm::mix(Hue(std::fmod(modelId * 0.137f, 1.0f)), glm::vec3(1.0f), 0.15f);
  auto put = [&](int x, int y, glm::vec3 c, float a) {
    std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres to -1..1. At size 128, x = 0 gives -0.992 and x = 127 gives 0.992.
      const glm::vec2 q = (glm::vec2(x, y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;  // y down
      const float d = glm::length(q);
      if (d > 0.92f) continue;
      glm::vec3 c = body * (1.05f - 0.35f * glm::length(q - glm::vec2(-0.3f, -0.35f)));
      const bool eye =
          glm::length(q - glm::vec2(-0.3f, -0.2f)) < 0.12f || glm::length(q - glm::vec2(0.3f, -0.2f)) < 0.12f;
      // Distance from a ring of radius 0.45. Since y points down, keeping only q.y > 0.2 leaves
      // the lower arc, which is the smile.
      const float smile = std::abs(glm::length(q - glm::vec2(0.0f, 0.05f)) - 0.45f);
      if (eye || (smile < 0.06f && q.y > 0.2f)) c = glm::vec3(0.18f, 0.12f, 0.1f);
      // Fades the rim over about one pixel: (0.92 - d) * size / 2 is the distance to the edge in
      // pixels. At size 128, d = 0.91 gives an alpha of 0.64.
      put(x, y, c, std::min(1.0f, (0.92f - d) * size * 0.5f));
    }
  return px;
}

std::vector<int> TokenArt::Kinds(int count) {
  std::vector<int> kinds;
  if (const ArtPack* pack = ArtPack::Shipped()) {
    // Spread over the whole list, so faces, food, animals and things all show.
    std::vector<int> ordinary;
    for (int id : pack->modelIds())
      if (id < 1000) ordinary.push_back(id);
    const std::size_t n = ordinary.size();
    for (int i = 0; i < count && n > 0; ++i) {
      // Even steps through the list: 4 picks from 10 ids use indices 0, 2, 5 and 7. When count
      // exceeds n the indices repeat, and the find below drops the repeats.
      const int id = ordinary[(static_cast<std::size_t>(i) * n / static_cast<std::size_t>(count)) % n];
      if (std::find(kinds.begin(), kinds.end(), id) == kinds.end()) kinds.push_back(id);
    }
  }
  // Without an art pack this loop supplies the whole list, so a count of 3 gives 1, 2, 3.
  for (int id = 1; static_cast<int>(kinds.size()) < count; ++id) kinds.push_back(id);
  return kinds;
}

std::shared_ptr<engine::gl::Texture> TokenArt::PictureFor(int modelId) {
  auto it = pictures_.find(modelId);
  if (it != pictures_.end()) return it->second;
  std::shared_ptr<engine::gl::Texture> tex;
  if (const ArtPack* pack = ArtPack::Shipped()) {
    engine::Image image = pack->Model(modelId);
    if (image.empty()) image = EmojiArt::Placeholder(modelId, kModelSide);
    tex = PaddedTexture(image.width, image.height, image.pixels.data());
    // Measured on the unpadded picture, whose alpha is still straight, as BodyColour does its own
    // weighting.
    bodies_[modelId] = BodyColour(image.width, image.height, image.pixels.data());
  }
  if (!tex) {
    constexpr int kSize = 128;
    const std::vector<std::uint8_t> px = DrawFallbackPicture(modelId, kSize);
    tex = PaddedTexture(kSize, kSize, px.data());
    bodies_[modelId] = BodyColour(kSize, kSize, px.data());
  }
  pictures_[modelId] = tex;
  return tex;
}

// Averages every third pixel, weighted by alpha so that clear areas don't count, then mixes half
// with white. Opaque pure red becomes (1, 0.5, 0.5); a fully transparent picture falls back to a
// light grey.
glm::vec3 TokenArt::BodyColour(int width, int height, const std::uint8_t* rgba) {
  // A light tint of the picture's own colour: kinds tell apart by their rims as well.
  glm::vec3 sum(0.0f);
  float weight = 0;
  for (int i = 0; i < width * height; i += 3) {
    const std::uint8_t* p = rgba + static_cast<std::size_t>(i) * 4;
    const float a = p[3] / 255.0f;
    sum += glm::vec3(p[0], p[1], p[2]) / 255.0f * a;
    weight += a;
  }
  const glm::vec3 avg = weight > 0 ? sum / weight : glm::vec3(0.9f);
  return glm::mix(avg, glm::vec3(1.0f), 0.5f);
}

engine::Material TokenArt::MaterialFor(int modelId) {
  engine::Material m;
  // Has to come before bodies_ is read: on a miss PictureFor stores the colour, and without it the
  // lookup below would insert an empty entry.
  m.texture = PictureFor(modelId);
  m.textureMode = engine::TextureMode::Decal;
  m.color = glm::vec4(bodies_[modelId], 1.0f);
  m.specular = 0.45f;
  m.shininess = 48.0f;
  return m;
}

}  // namespace content
