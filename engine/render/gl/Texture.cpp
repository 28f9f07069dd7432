/*
 * Holds pixels on the CPU until the first Bind with a context, then moves them into a GL texture
 * and drops the copy. Before that, Update writes into pixels_ or, when there are none, queues the
 * piece in regions_; afterwards it writes straight to the GPU. Rows are stored bottom first, so
 * image rows are flipped on the way in. Filter and wrap changes are only noted and reach GL at the
 * next Bind.
 */
#include "engine/render/gl/Texture.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/render/gl/GL.h"

namespace engine::gl {

// The header keeps GL out of its includers by naming the texture as a plain unsigned.
static_assert(std::is_same_v<GLuint, unsigned>);

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, const std::uint8_t* rgba, bool mipmaps,
                                           bool topDown) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->mipmaps_ = mipmaps;
  if (rgba && width > 0 && height > 0) {
    t->pixels_.assign(static_cast<std::size_t>(t->width_) * t->height_ * 4, 0);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
      // With topDown and height 3, stored row 0 comes from image row 2, row 1 from row 1 and row 2
      // from row 0.
      const int src = topDown ? height - 1 - y : y;
      std::memcpy(&t->pixels_[y * row], rgba + src * row, row);
    }
  }
  t->dirty_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, bool mipmaps,
                                           std::function<std::vector<std::uint8_t>()> make) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->width_ = std::max(1, width);
  t->height_ = std::max(1, height);
  t->mipmaps_ = mipmaps;
  t->make_ = std::move(make);
  t->dirty_ = true;
  return t;
}

std::shared_ptr<Texture> Texture::Alpha(int width, int height) {
  // The null pixels matter: FromRGBA would fill four bytes a pixel, while channels_ becomes 1 only
  // afterwards.
  auto t = FromRGBA(width, height, nullptr, false);
  t->channels_ = 1;
  return t;
}

Texture::~Texture() {
  if (id_ && HasContext()) glDeleteTextures(1, &id_);
}

void Texture::SetFilter(Filter filter) {
  filter_ = filter;
  paramsDirty_ = true;
}

void Texture::SetWrap(Wrap wrap) {
  wrap_ = wrap;
  paramsDirty_ = true;
}

void Texture::Update(int x, int y, int w, int h, const std::uint8_t* pixels) {
  if (!pixels) return;
  // Deferred pixels are made first, so that the new piece goes on top of them.
  Make();
  // Clips to the texture: x = -2 with w = 5 gives x0 = 0 and x1 = 3, so three pixels a row remain
  // and src below skips the first two.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (x0 >= x1 || y0 >= y1) return;
  const auto n = static_cast<std::size_t>(channels_);
  const auto cw = static_cast<std::size_t>(x1 - x0);
  // Convert to GL's bottom-up row order: image row r lands on GL row height-1-r.
  std::vector<std::uint8_t> flipped(cw * static_cast<std::size_t>(y1 - y0) * n);
  for (int r = y0; r < y1; ++r) {
    const std::uint8_t* src = pixels + (static_cast<std::size_t>(r - y) * w + (x0 - x)) * n;
    const int glRow = (y1 - 1 - r);
    std::memcpy(&flipped[static_cast<std::size_t>(glRow) * cw * n], src, cw * n);
  }
  // Height 10 with image rows 2 to 4 (y1 = 5) gives glY = 5: row 4 lands on GL row 5 and row 2 on
  // GL row 7.
  const int glY = height_ - y1;
  if (id_) {
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are packed tightly; with GL's default alignment of 4, a one-channel row 3 pixels wide
    // would be read as 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, glY, static_cast<GLsizei>(cw), y1 - y0, Format(), GL_UNSIGNED_BYTE,
                    flipped.data());
    // glTexSubImage2D changed only level 0, so the smaller levels are rebuilt from it.
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  dirty_ = true;
  if (pixels_.empty()) {
    regions_.push_back({x0, glY, static_cast<int>(cw), y1 - y0, std::move(flipped)});
    return;
  }
  for (int r = 0; r < y1 - y0; ++r)
    std::memcpy(&pixels_[(static_cast<std::size_t>(glY + r) * width_ + x0) * n],
                &flipped[static_cast<std::size_t>(r) * cw * n], cw * n);
}

std::optional<glm::u8vec4> Texture::PixelBeforeUpload(int x, int y) const {
  if (id_ || make_ || x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const int glY = height_ - 1 - y;
  const auto n = static_cast<std::size_t>(channels_);
  const auto read = [&](const std::uint8_t* p) {
    return n == 1 ? glm::u8vec4(p[0], 0, 0, 255) : glm::u8vec4(p[0], p[1], p[2], p[3]);
  };
  if (!pixels_.empty()) return read(&pixels_[(static_cast<std::size_t>(glY) * width_ + x) * n]);
  // The last region written over the pixel; clear where none was.
  for (auto r = regions_.rbegin(); r != regions_.rend(); ++r)
    if (x >= r->x && x < r->x + r->w && glY >= r->y && glY < r->y + r->h)
      return read(&r->pixels[(static_cast<std::size_t>(glY - r->y) * r->w + (x - r->x)) * n]);
  return n == 1 ? glm::u8vec4(0, 0, 0, 255) : glm::u8vec4(0);
}

void Texture::Make() {
  if (!make_) return;
  const std::vector<std::uint8_t> made = make_();
  // Clearing make_ keeps it from running again and releases whatever the function captured.
  make_ = nullptr;
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  pixels_.assign(row * static_cast<std::size_t>(height_), 0);
  if (made.size() == pixels_.size())
    for (int y = 0; y < height_; ++y) std::memcpy(&pixels_[y * row], &made[(height_ - 1 - y) * row], row);
}

unsigned Texture::Format() const { return channels_ == 1 ? GL_RED : GL_RGBA; }

void Texture::Upload() {
  Make();
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, channels_ == 1 ? GL_R8 : GL_RGBA8, width_, height_, 0, Format(), GL_UNSIGNED_BYTE,
               pixels_.empty() ? nullptr : pixels_.data());
  for (const Region& r : regions_)
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, Format(), GL_UNSIGNED_BYTE, r.pixels.data());
  if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
  pixels_.clear();
  pixels_.shrink_to_fit();
  regions_.clear();
  regions_.shrink_to_fit();
  dirty_ = false;
  // A new texture name starts with GL's own defaults, whose minifying filter needs mipmaps, so the
  // chosen parameters must follow before it is sampled.
  paramsDirty_ = true;
}

void Texture::ApplyParameters() {
  const GLint mag = filter_ == Filter::Linear ? GL_LINEAR : GL_NEAREST;
  GLint min = mag;
  // Only the minifying filter can use mipmaps; GL rejects those modes for magnifying.
  if (mipmaps_) min = filter_ == Filter::Linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  const GLint wrap = wrap_ == Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  paramsDirty_ = false;
}

void Texture::Bind(int unit) {
  if (!HasContext()) return;
  // The unit is chosen first because the bind, the upload and the parameters act on the active
  // unit.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  if (dirty_ || !id_)
    Upload();
  else
    glBindTexture(GL_TEXTURE_2D, id_);
  if (paramsDirty_) ApplyParameters();
}

}  // namespace engine::gl
