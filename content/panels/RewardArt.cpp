/*
 * Puts the reward pictures and the two star states into the shared atlas. Each picture is read
 * from the art package, or replaced by a 64 by 64 block of one colour if it cannot be read, so its
 * name gets an entry either way. The empty star is computed from the full star's picture.
 */
#include "content/panels/RewardArt.h"

#include <cstdint>

#include <glm/glm.hpp>

#include "content/panels/PanelShapes.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/SpriteAtlas.h"

namespace content::reward_art {
namespace {

engine::Image StarPicture() {
  engine::Image star = hud_art::ArtPicture("2b50.webp");
  return star.empty() ? engine::Image::Filled(64, 64, {255, 196, 40, 255}) : star;
}

// A pale grey copy: the same shape, no colour.
engine::Image Greyed(engine::Image picture) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const glm::u8vec4 p = picture.Pixel(x, y);
      const float grey =
          0.3f * static_cast<float>(p.r) + 0.59f * static_cast<float>(p.g) + 0.11f * static_cast<float>(p.b);
      // Squeezes the brightness into 120 to 234, which keeps even black parts pale. The colour
      // {255, 196, 40} has a grey of about 196.5 and becomes 208, with blue at 216. Alpha is
      // copied, so the outline stays.
      const auto v = static_cast<std::uint8_t>(120.0f + grey * 0.45f);
      picture.SetPixel(x, y, {v, v, static_cast<std::uint8_t>(v + 8 > 255 ? 255 : v + 8), p.a});
    }
  return picture;
}

}  // namespace

void AddRewardSprites() {
  struct Art {
    const char* sprite;
    const char* file;
    glm::u8vec4 fallback;  // a plain square where the picture cannot be read
  };
  static constexpr Art kArt[] = {
      {"game_ui_prop_coin", "1fa99.webp", {247, 183, 49, 255}},
      {"game_ui_prop_heart", "2764-fe0f.webp", {242, 69, 61, 255}},
      {"game_ui_prop_clock", "23f0.webp", {240, 140, 60, 255}},
      {kChest, "1f381.webp", {229, 72, 122, 255}},
      {kStarFull, "2b50.webp", {255, 196, 40, 255}},
  };
  engine::ui::SpriteAtlas& atlas = panels::Atlas();
  for (const Art& art : kArt) {
    // Makes repeated calls cheap: a sprite already in the atlas is neither read nor added again.
    if (atlas.Find(art.sprite)) continue;
    engine::Image picture = hud_art::ArtPicture(art.file);
    if (picture.empty()) picture = engine::Image::Filled(64, 64, art.fallback);
    atlas.Add(art.sprite, picture);
  }
  if (!atlas.Find(kStarEmpty)) atlas.Add(kStarEmpty, Greyed(StarPicture()));
}

}  // namespace content::reward_art
