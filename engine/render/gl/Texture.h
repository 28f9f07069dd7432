#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine::gl {

// An RGBA8 2D texture, or a one-channel R8 one (Alpha). Pixels are kept on the CPU until the first Bind with a GL
// context, so scene code may make textures in headless runs too (they are simply never uploaded there). A texture made
// without pixels (an atlas page) keeps only the regions written into it: the rest is never drawn from, so it is neither
// held nor uploaded, and starts undefined on the GPU. Rows run bottom to top as GL reads them; FromRGBA takes rows top
// to bottom (image order) when `topDown` is set.
class Texture {
 public:
  enum class Filter { Linear, Nearest };
  enum class Wrap { Clamp, Repeat };

  static std::shared_ptr<Texture> FromRGBA(int width, int height, const std::uint8_t* rgba, bool mipmaps,
                                           bool topDown = true);
  // A one-channel texture made without pixels (a glyph page's distance field: a quarter of an
  // RGBA page). Update takes one byte a pixel; shaders read it as red.
  static std::shared_ptr<Texture> Alpha(int width, int height);
  // A texture whose pixels (width x height RGBA, rows top to bottom) are made at its first Bind,
  // so a picture that is never drawn is never decoded. Pixels of another size leave it clear.
  static std::shared_ptr<Texture> Deferred(int width, int height, bool mipmaps,
                                           std::function<std::vector<std::uint8_t>()> make);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  void SetFilter(Filter filter);
  void SetWrap(Wrap wrap);

  // Replaces a region (rows top to bottom, like FromRGBA with topDown; one byte a pixel for an
  // Alpha texture). Out-of-range regions are clipped.
  void Update(int x, int y, int w, int h, const std::uint8_t* pixels);

  // Pixel (x, y), rows from the top, while the pixels are still on the CPU; nothing once uploaded.
  // An Alpha texture's pixel reads as GL samples it: (value, 0, 0, 255).
  std::optional<glm::u8vec4> PixelBeforeUpload(int x, int y) const;

  // Uploads if needed and binds to texture unit `unit`. Without a context it does nothing.
  void Bind(int unit = 0);
  // GL name (a GLuint), 0 until uploaded.
  unsigned id() const { return id_; }
  bool uploaded() const { return id_ != 0; }

 private:
  Texture() = default;
  void Make();
  void Upload();
  unsigned Format() const;  // the GL pixel format of Update's bytes
  void ApplyParameters();

  int width_ = 0;
  int height_ = 0;
  int channels_ = 4;  // 1 for an Alpha texture
  bool mipmaps_ = false;
  bool dirty_ = false;
  bool paramsDirty_ = true;
  Filter filter_ = Filter::Linear;
  Wrap wrap_ = Wrap::Clamp;
  unsigned id_ = 0;
  std::vector<std::uint8_t> pixels_;  // bottom row first; dropped after upload
  struct Region {
    int x, y, w, h;                    // GL rows: y from the bottom
    std::vector<std::uint8_t> pixels;  // bottom row first
  };
  std::vector<Region> regions_;                      // written into a texture made without pixels, before its upload
  std::function<std::vector<std::uint8_t>()> make_;  // a deferred texture's pixels
};

}  // namespace engine::gl
