#pragma once
#include <array>
#include <string>

// The home screen's drawn pictures, added to the sprite atlas once per run.
namespace content::home_art {

// The four backgrounds the home cycles through as the levels go by.
inline const std::array<std::string, 4> kBackgrounds{"home_bg_0", "home_bg_1", "home_bg_2", "home_bg_3"};

void AddHomeSprites();

}  // namespace content::home_art
