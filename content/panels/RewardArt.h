#pragma once

// The reward pictures the chests and the collection track show (coin, heart, clock and the
// chest itself) and the rating stars, added to the sprite atlas from the emoji art once per run. The boosters' own
// pictures come with the HUD art.
namespace content::reward_art {

inline constexpr const char* kChest = "reward_chest";
// The rating prompt's stars: lit, and a pale grey one.
inline constexpr const char* kStarFull = "rate_star_full";
inline constexpr const char* kStarEmpty = "rate_star_empty";

void AddRewardSprites();

}  // namespace content::reward_art
