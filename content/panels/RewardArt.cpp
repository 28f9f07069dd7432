#include "content/panels/RewardArt.h"

#include <glm/glm.hpp>

#include "content/panels/PanelShapes.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/SpriteAtlas.h"

namespace content::reward_art {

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
  };
  engine::ui::SpriteAtlas& atlas = panels::Atlas();
  for (const Art& art : kArt) {
    if (atlas.Find(art.sprite)) continue;
    engine::Image picture = hud_art::ArtPicture(art.file);
    if (picture.empty()) picture = engine::Image::Filled(64, 64, art.fallback);
    atlas.Add(art.sprite, picture);
  }
}

}  // namespace content::reward_art
