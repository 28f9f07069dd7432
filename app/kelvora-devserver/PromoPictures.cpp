/*
 * Draws the promotion pictures in memory and returns them as encoded file bytes in a string. Both
 * kinds take their base colour from the seed, fill pixels by measuring distances, and pass them to
 * an encoder: stb_image_write for PNG, giflib for GIF. Each encoder hands its output to a callback
 * that appends to the result string, so nothing touches the disk.
 */
#include "PromoPictures.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace devserver {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The remainder lets a seed of any size pick a colour: 5 gives the second one. The 4 has to follow
// the length of the palette.
Rgb ColourOf(unsigned seed) {
  static const Rgb palette[] = {{0xF2, 0x6B, 0x3A}, {0x3A, 0x9B, 0xF2}, {0x5C, 0xC2, 0x6E}, {0xB0, 0x5C, 0xE0}};
  return palette[seed % 4];
}

void AppendBytes(void* user, void* data, int size) {
  auto* out = static_cast<std::string*>(user);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// UserData is the string given to EGifOpen. giflib takes a return value other than size as a
// failed write.
int WriteGif(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  return size;
}

}  // namespace

std::string PngPicture(unsigned seed, bool wide) {
  const int h = 128, w = wide ? 384 : 128;
  const Rgb c = ColourOf(seed);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  const float radius = 28;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance outside the rounded rectangle, for soft corners.
      const float dx = std::max({radius - x, 0.0f, x - (w - 1 - radius)});
      const float dy = std::max({radius - y, 0.0f, y - (h - 1 - radius)});
      // Zero lies on the rounded edge, negative values inside. Pixel (0, 0) has dx = dy = 28, so
      // out is about 11.6 and alpha 0; pixel (0, 64) has out = 0 and alpha 0.5; the middle has -28
      // and is opaque.
      const float out = std::sqrt(dx * dx + dy * dy) - radius;
      const float alpha = std::clamp(0.5f - out, 0.0f, 1.0f);
      // The centre uses h for both axes, so on a banner the ring sits in the left square. Its
      // radius is 38.4 and it reaches 6 pixels to either side; 0.45 is the share of white mixed
      // in.
      const float ring = std::abs(std::hypot(x - h / 2.0f, y - h / 2.0f) - h * 0.3f) < 6 ? 0.45f : 0.0f;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(c.r + (255 - c.r) * ring);
      p[1] = static_cast<std::uint8_t>(c.g + (255 - c.g) * ring);
      p[2] = static_cast<std::uint8_t>(c.b + (255 - c.b) * ring);
      p[3] = static_cast<std::uint8_t>(alpha * 255);
    }
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::string GifPicture(unsigned seed) {
  constexpr int kSide = 96, kFrames = 12;
  const Rgb c = ColourOf(seed);
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  // A failed open returns an empty string, which the picture route answers with 404.
  if (!gif) return out;
  // The dot and the background use only the first two entries. GifMakeMapObject wants a power of
  // two as the count.
  GifColorType colours[4] = {{c.r, c.g, c.b}, {255, 255, 255}, {40, 40, 40}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // Must come before the screen descriptor, because the version is written with the file header.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kSide, kSide, 2, 0, map);
  // Loop for ever (the application extension browsers and decoders look for).
  const unsigned char loop[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
  EGifPutExtensionBlock(gif, 3, loop);
  EGifPutExtensionTrailer(gif);
  std::vector<GifPixelType> row(kSide);
  for (int f = 0; f < kFrames; ++f) {
    GraphicsControlBlock gcb{};
    // Twelve frames of 8 make one turn in 0.96 s.
    gcb.DelayTime = 8;  // hundredths of a second
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
    // Frame 0 puts the dot at (74, 48) and frame 3 at (48, 74). The angle stops one step short of
    // a full turn, so the loop does not show the same frame twice.
    const double a = f * 2 * M_PI / kFrames;
    const double cx = kSide / 2.0 + std::cos(a) * 26, cy = kSide / 2.0 + std::sin(a) * 26;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) row[x] = std::hypot(x - cx, y - cy) < 12 ? 1 : 0;
      EGifPutLine(gif, row.data(), kSide);
    }
  }
  // Closing writes the end of the file, so the string is complete only after this call. giflib
  // copied the colour map, so ours is freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace devserver
