#include "content/panels/HomeArt.h"

#include <cmath>

#include <glm/glm.hpp>

#include "content/panels/PanelShapes.h"
#include "engine/image/Image.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"

namespace content::home_art {
namespace {

// Small on purpose: the gradients and soft shapes stretch smoothly to the screen.
constexpr int kWidth = 216, kHeight = 384;

struct Theme {
  const char* top;
  const char* bottom;
  const char* hillBack;
  const char* hillFront;
  bool stars;
};

constexpr Theme kThemes[] = {
    {"#6CC8FF", "#D8F4FF", "#8FD67A", "#5DBB5A", false},  // meadow
    {"#FF8FA3", "#FFE0B8", "#E58FC4", "#B866B0", false},  // sunset
    {"#4FD6C0", "#E2FFF2", "#62C4A8", "#2F9C8C", false},  // lagoon
    {"#3C2F7A", "#9C8CF0", "#5A4AA8", "#3A2F80", true},   // night
};

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

glm::u8vec4 Byte(glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A rolling hill line: height in pixels from the bottom at column x.
float Hill(float x, float base, float amplitude, float waves, float phase) {
  return base + amplitude * std::sin(x / kWidth * waves * 6.2831853f + phase);
}

engine::Image Background(const Theme& theme, int index) {
  using engine::ui::HexColor;
  const glm::vec4 top = HexColor(theme.top), bottom = HexColor(theme.bottom);
  const glm::vec4 back = HexColor(theme.hillBack), front = HexColor(theme.hillFront);
  engine::Image image = engine::Image::Filled(kWidth, kHeight, {0, 0, 0, 255});
  const float phase = static_cast<float>(index) * 1.7f;
  for (int y = 0; y < kHeight; ++y) {
    // Row 0 is the top; fy counts up from the bottom.
    const float fromTop = static_cast<float>(y) / (kHeight - 1);
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(kHeight - y) - 0.5f;
      glm::vec4 c = Mix(top, bottom, fromTop);
      // Soft light discs in the sky.
      for (int k = 0; k < 3; ++k) {
        const glm::vec2 centre{kWidth * (0.2f + 0.3f * k), kHeight * (0.62f + 0.1f * std::sin(phase + k * 2.1f))};
        const float d = glm::length(glm::vec2(fx, fy) - centre) / (kWidth * 0.18f);
        c = Mix(c, glm::vec4(1.0f), 0.18f * (1.0f - glm::smoothstep(0.6f, 1.0f, d)));
      }
      if (theme.stars && (x * 7919 + y * 104729 + index) % 613 == 0 && fromTop < 0.6f) c = glm::vec4(1.0f);
      // Two hill bands at the bottom, with a soft edge.
      const float hb = Hill(fx, kHeight * 0.22f, 10.0f, 1.3f, phase);
      const float hf = Hill(fx, kHeight * 0.13f, 8.0f, 2.1f, phase + 1.0f);
      c = Mix(c, back, glm::smoothstep(hb + 1.0f, hb - 1.0f, fy));
      c = Mix(c, front, glm::smoothstep(hf + 1.0f, hf - 1.0f, fy));
      image.SetPixel(x, y, Byte(glm::vec4(glm::vec3(c), 1.0f)));
    }
  }
  return image;
}

}  // namespace

void AddHomeSprites() {
  engine::ui::SpriteAtlas& atlas = panels::Atlas();
  for (int i = 0; i < static_cast<int>(kBackgrounds.size()); ++i)
    if (!atlas.Find(kBackgrounds[i])) atlas.Add(kBackgrounds[i], Background(kThemes[i], i));
}

}  // namespace content::home_art
