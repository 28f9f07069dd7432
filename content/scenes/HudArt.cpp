/*
 * Fills the shared sprite atlas with the HUD's pictures, under the names set in the header.
 * AddHudSprites is the way in: it adds the veil and the ring, which are computed pixel by pixel,
 * then takes the rows of kIcons through ArtPicture and falls back to a coloured Disc when no
 * picture comes back. The veil's sprite doubles as the mark that the work is done, so a later call
 * changes nothing.
 */
#include "content/scenes/HudArt.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "content/art/ArtPack.h"
#include "content/panels/PanelShapes.h"
#include "engine/image/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace content::hud_art {
namespace {

constexpr int kSpotlightSize = 512;

struct Icon {
  const char* sprite;
  const char* file;    // in the emoji art package
  glm::u8vec4 colour;  // of the drawn stand-in
};

constexpr Icon kIcons[] = {
    {kHand, "1f446.webp", {255, 214, 160, 255}},         {kHandDown, "1f447.webp", {255, 214, 160, 255}},
    {kStar, "2b50.webp", {255, 196, 40, 255}},           {kSnow, "2744-fe0f.webp", {140, 210, 255, 255}},
    {kCoin, "1fa99.webp", {247, 183, 49, 255}},          {kCollect, "1f3c5.webp", {232, 178, 40, 255}},
    {kLock, "1f512.webp", {200, 170, 90, 255}},          {kPropSnow, "2744-fe0f.webp", {140, 210, 255, 255}},
    {kPropRotate, "1f504.webp", {120, 200, 120, 255}},   {kPropBulb, "1f9f2.webp", {230, 70, 70, 255}},
    {kPropBack, "21a9-fe0f.webp", {120, 150, 240, 255}}, {kPropLight, "26a1.webp", {255, 210, 40, 255}},
    {kPropSlot, "2795.webp", {160, 120, 220, 255}},      {kPropTime, "23f1-fe0f.webp", {240, 140, 60, 255}},
    {kVideo, "1f3a5.webp", {90, 90, 110, 255}},          {kStorm, "26c8-fe0f.webp", {150, 150, 170, 255}},
};

// The edge is smoothed by turning the last pixel before the radius into partial alpha. At size 64
// the radius is 32; the centre of pixel (0, 31) lies 31.504 away, so it gets 0.496 of the colour's
// alpha, 126 out of 255.
engine::Image Disc(int size, glm::u8vec4 colour) {
  engine::Image image = engine::Image::Filled(size, size, {0, 0, 0, 0});
  const float r = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = glm::length(glm::vec2(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r));
      const float a = glm::clamp(r - d, 0.0f, 1.0f);
      image.SetPixel(x, y, {colour.r, colour.g, colour.b, static_cast<std::uint8_t>(colour.a * a)});
    }
  return image;
}

// The veil darkens everything but a soft round hole; scaling the node up opens the hole wide.
engine::Image Spotlight() {
  engine::Image image = engine::Image::Filled(kSpotlightSize, kSpotlightSize, {0, 0, 0, 0});
  const float centre = static_cast<float>(kSpotlightSize) / 2.0f;
  const float hole = kSpotlightHole * static_cast<float>(kSpotlightSize) / 2.0f;
  // With a 512 pixel picture the hole's radius is 66.56 and the soft band is 23.3 wide, so the
  // veil is fully clear up to 43.3 pixels from the centre and at full strength from 66.56.
  const float soft = hole * 0.35f;
  for (int y = 0; y < kSpotlightSize; ++y)
    for (int x = 0; x < kSpotlightSize; ++x) {
      const float d =
          glm::length(glm::vec2(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre));
      const float a = kVeilColour.a * glm::smoothstep(hole - soft, hole, d);
      // The half added before the cast rounds to the nearest byte; a cast alone cuts off the
      // fraction and could turn 19.999 into 19.
      const glm::u8vec3 rgb(glm::vec3(kVeilColour) * 255.0f + 0.5f);
      image.SetPixel(x, y, {rgb.r, rgb.g, rgb.b, static_cast<std::uint8_t>(255.0f * a)});
    }
  return image;
}

engine::Image Ring(int size) {
  engine::Image image = engine::Image::Filled(size, size, {0, 0, 0, 0});
  const float centre = static_cast<float>(size) / 2.0f;
  // At size 96 the ring's middle line is 37.44 from the centre. It is solid for 3.36 to either
  // side and gone at 6.72, so its outer edge at 44.16 stays inside the picture's half width of 48.
  const float radius = centre * 0.78f, half = centre * 0.14f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d =
          glm::length(glm::vec2(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre));
      const float a = 1.0f - glm::smoothstep(half * 0.5f, half, std::abs(d - radius));
      image.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(255.0f * a)});
    }
  return image;
}

}  // namespace

engine::Image ArtPicture(const std::string& file) {
  const ArtPack* pack = ArtPack::Shipped();
  return pack ? pack->Picture(file) : engine::Image{};
}

void AddHudSprites(bool pictures) {
  engine::ui::SpriteAtlas& atlas = panels::Atlas();
  // The first call decides the look: calling again with another `pictures` value does not replace
  // the sprites.
  if (atlas.Find(kSpotlight)) return;
  atlas.Add(kSpotlight, Spotlight());
  atlas.Add(kRing, Ring(96));
  for (const Icon& icon : kIcons) {
    engine::Image picture = pictures ? ArtPicture(icon.file) : engine::Image{};
    // An empty picture means that decoding was switched off, there is no pack, or the file is not
    // in it. The disc keeps the sprite name present in the atlas in all three cases.
    if (picture.empty()) picture = Disc(64, icon.colour);
    atlas.Add(icon.sprite, picture);
  }
}

}  // namespace content::hud_art
