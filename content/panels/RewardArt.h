#pragma once

// The reward pictures the chests and the collection track show (coin, heart, clock and the
// chest itself), added to the sprite atlas from the emoji art once per run. The boosters' own
// pictures come with the HUD art.
namespace content::reward_art {

inline constexpr const char* kChest = "reward_chest";

void AddRewardSprites();

}  // namespace content::reward_art
