#pragma once

namespace engine::ui {
class SpriteAtlas;
}  // namespace engine::ui

namespace content::panels {

// The sprite atlas with the game's drawn shapes in it: boxes, panels, buttons, bars, a badge,
// circles and the shine band. Content reaches the atlas through here. The shapes are painted
// on the first call, before any picture, so they sit at the same place on the page in every
// run (where a sprite sits shows in the filtered pixels).
engine::ui::SpriteAtlas& Atlas();

}  // namespace content::panels
