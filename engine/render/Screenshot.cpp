/*
 * Copies the game view from the back buffer into memory and writes it out as a PNG. A capture that
 * could not be made comes back with zero size, which WritePng reports as an error.
 */
#include "engine/render/Screenshot.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/gl/GL.h"

namespace engine {

const std::uint8_t* Capture::At(int x, int y) const {
  static const std::uint8_t kNone[4] = {0, 0, 0, 0};
  if (x < 0 || y < 0 || x >= width || y >= height) return kNone;
  // Widened before multiplying, so a large image does not overflow int.
  return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
}

Capture CaptureGameView(const RenderContext& ctx) {
  Capture c;
  if (!gl::HasContext() || ctx.viewportWidth <= 0 || ctx.viewportHeight <= 0) return c;
  c.width = ctx.viewportWidth;
  c.height = ctx.viewportHeight;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(c.width) * c.height * 4);
  // Rows come without padding, each exactly width * 4 bytes, as the flip below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(ctx.viewportX, ctx.viewportY, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  c.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(c.width) * 4;
  // GL delivers the bottom row first: with three rows, output row 0 comes from row 2 and row 2
  // from row 0.
  for (int y = 0; y < c.height; ++y) std::memcpy(&c.rgba[y * row], &bottomUp[(c.height - 1 - y) * row], row);
  for (std::size_t i = 3; i < c.rgba.size(); i += 4) c.rgba[i] = 255;  // the view is opaque
  return c;
}

bool WritePng(const std::string& path, const Capture& capture, std::string* error) {
  if (capture.width <= 0 || capture.height <= 0) {
    if (error) *error = "nothing was captured";
    return false;
  }
  if (!stbi_write_png(path.c_str(), capture.width, capture.height, 4, capture.rgba.data(), capture.width * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
