/*
 * Paints UI pictures in memory as premultiplied RGBA. For each pixel centre PaintBox measures
 * signed distances to rounded boxes and composites from back to front: shadow, lip, then the body
 * with its border and gloss. It also returns the slice borders and the margin needed to stretch
 * the result and place it. PaintShineBand makes a soft vertical streak, and HexColor reads colour
 * strings; the functions share no state.
 */
#include "engine/ui/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::ui {
namespace {

float Smoothstep(float e0, float e1, float x) {
  // Equal edges become a hard step, which also avoids dividing by zero.
  if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance from p to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r) {
  // A radius above half the shorter side is cut to it, which turns the box into a pill or a
  // circle.
  r = std::min(r, std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Softens the outline over one pixel: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

glm::vec4 Premultiply(glm::vec4 c) { return {glm::vec3(c) * c.a, c.a}; }
// Both colours must already be premultiplied, hence the Premultiply calls around each layer.
glm::vec4 Over(glm::vec4 src, glm::vec4 dst) { return src + dst * (1.0f - src.a); }

void Store(RgbaImage& img, int x, int y, glm::vec4 c) {
  std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
  for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PaintedShape PaintBox(const BoxStyle& s) {
  // Room for the farthest layer, used on all four sides: blur 8, offset (0, -4) and lip 3 give a
  // margin of 15.
  const float reach = s.shadowBlur + std::max(std::abs(s.shadowOffset.x), std::abs(s.shadowOffset.y)) + s.lipHeight;
  const int m = static_cast<int>(std::ceil(reach));
  PaintedShape out;
  RgbaImage& img = out.image;
  img.width = s.size.x + 2 * m;
  img.height = s.size.y + 2 * m;
  img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);

  const glm::vec2 half = glm::vec2(s.size) * 0.5f;
  const glm::vec2 centre(static_cast<float>(m) + half.x, static_cast<float>(m) + half.y);
  // Image rows grow downwards, the style's offsets point up.
  const glm::vec2 shadowAt = centre + glm::vec2(s.shadowOffset.x, -s.shadowOffset.y);
  const glm::vec2 lipAt = centre + glm::vec2(0, s.lipHeight);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      glm::vec4 c(0.0f);
      if (s.shadowColor.a > 0) {
        const float d = RoundedBoxDistance(p - shadowAt, half, s.radius);
        // The blur straddles the outline: with a blur of 8 the shadow is full 8 pixels inside,
        // half on the outline and gone 8 pixels outside.
        const float a = s.shadowBlur > 0 ? 1.0f - Smoothstep(-s.shadowBlur, s.shadowBlur, d) : Coverage(d);
        c = Premultiply(s.shadowColor * glm::vec4(1, 1, 1, a));
      }
      if (s.lipHeight > 0) {
        const float d = RoundedBoxDistance(p - lipAt, half, s.radius);
        c = Over(Premultiply(s.lipColor * glm::vec4(1, 1, 1, Coverage(d))), c);
      }
      const float d = RoundedBoxDistance(p - centre, half, s.radius);
      const float outer = Coverage(d);
      if (outer > 0) {
        const float t = std::clamp((p.y - (centre.y - half.y)) / static_cast<float>(s.size.y), 0.0f, 1.0f);
        glm::vec4 fill = glm::mix(s.fillTop, s.fillBottom, t);
        // Shifts the outline inwards by the border: with a border of 3, a point 2 pixels inside
        // has d = -2 and gets 1, so it takes the border colour.
        const float innerDistance = d + s.borderWidth;
        if (s.gloss > 0 && t < 0.5f) {
          // Light band under the top edge, kept off the border so the rim stays crisp.
          const float g = s.gloss * (1.0f - t / 0.5f) * Smoothstep(0.0f, 4.0f, -innerDistance - 2.0f);
          fill = glm::vec4(glm::mix(glm::vec3(fill), glm::vec3(1.0f), g), fill.a);
        }
        // Without a border this stays 1 even on the soft outline, or borderColor would tint the
        // edge pixels.
        const float inner = s.borderWidth > 0 ? Coverage(innerDistance) : 1.0f;
        glm::vec4 box = glm::mix(s.borderColor, fill, inner);
        box.a *= outer;
        c = Over(Premultiply(box), c);
      }
      Store(img, x, y, c);
    }

  // Cuts past the margin, corner and border, plus two pixels. A 60 x 30 box with margin 15, radius
  // 12 and border 2 gives 31: the image is 90 x 60, so 62 fits the width and sx is 31, but not the
  // height, so sy is 0.
  const float slice = static_cast<float>(m) + std::min(s.radius, std::min(half.x, half.y)) + s.borderWidth + 2.0f;
  // Along an axis that is all corner (a circle, a pill's height) there is no middle to
  // stretch: the shape scales whole that way.
  const float sx = slice * 2 < static_cast<float>(img.width) ? slice : 0.0f;
  const float sy = slice * 2 < static_cast<float>(img.height) ? slice : 0.0f;
  out.border = {sx, sy, sx, sy};
  out.outset = glm::vec4(static_cast<float>(m));
  return out;
}

RgbaImage PaintShineBand(int width, int height, float peak) {
  RgbaImage img{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int x = 0; x < width; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    // Full peak in the middle, half of it at u = 0.25 and fading to nothing at the sides.
    const float a = peak * (1.0f - Smoothstep(0.0f, 0.5f, std::abs(u - 0.5f)));
    // Four equal channels are white at opacity a in premultiplied form.
    for (int y = 0; y < height; ++y) Store(img, x, y, glm::vec4(a, a, a, a));
  }
  return img;
}

glm::vec4 HexColor(const char* hex) {
  const std::size_t n = hex ? std::strlen(hex) : 0;
  // Null, a wrong length or a missing '#' gives magenta, as does a bad digit below.
  if ((n != 7 && n != 9) || hex[0] != '#') return {1, 0, 1, 1};
  // Alpha starts at 255 for the six-digit form: "#FF8000" becomes about (1, 0.5, 0, 1).
  unsigned v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < (n - 1) / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      const char ch = hex[1 + i * 2 + static_cast<std::size_t>(k)];
      const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
      if (d < 0) return {1, 0, 1, 1};
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i] = byte;
  }
  return glm::vec4(v[0], v[1], v[2], v[3]) / 255.0f;
}

}  // namespace engine::ui
