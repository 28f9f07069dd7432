#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/image/Image.h"

// The pictures of the in-level HUD, added to the sprite atlas once per run: the tutorial's
// pointing hand and spotlight, and the icons of the bars and the collection counter.
namespace content::hud_art {

inline constexpr const char* kHand = "hud_hand";            // a finger pointing up, its tip at the top
inline constexpr const char* kHandDown = "hud_hand_down";   // a finger pointing down
inline constexpr const char* kSpotlight = "hud_spotlight";  // dark veil with a soft round hole in the middle
inline constexpr const char* kRing = "hud_ring";            // a soft white ring (the touch spark)
inline constexpr const char* kStar = "hud_star";
inline constexpr const char* kSnow = "hud_snow";
inline constexpr const char* kCoin = "hud_coin";
inline constexpr const char* kCollect = "hud_collect";  // a gold item collected in a level (not a coin)
// Boosters: the buttons' lock and icons, the shop's pictures, the lightning carrier's cloud.
inline constexpr const char* kLock = "game_ui_icon_lock01";
inline constexpr const char* kPropSnow = "game_ui_prop_snow";
inline constexpr const char* kPropRotate = "game_ui_prop_rotate";
inline constexpr const char* kPropBulb = "game_ui_prop_bulb";
inline constexpr const char* kPropBack = "game_ui_prop_back";
inline constexpr const char* kPropLight = "game_ui_prop_light";
inline constexpr const char* kPropSlot = "game_ui_prop_slot";
inline constexpr const char* kPropTime = "game_ui_prop_time";
inline constexpr const char* kVideo = "hud_video";
inline constexpr const char* kStorm = "hud_storm";

// Share of the spotlight's width taken by its hole, and the colour of its veil.
inline constexpr float kSpotlightHole = 0.26f;
inline constexpr glm::vec4 kVeilColour{20.0f / 255.0f, 14.0f / 255.0f, 34.0f / 255.0f, 0.62f};

// Both trays' slots are a deep violet: white rims, pale faces and dark ones all read against it.
inline constexpr glm::vec3 kSlotColour{0.27f, 0.21f, 0.42f};

// `pictures` off (headless): plain drawn discs instead of decoding the emoji art.
void AddHudSprites(bool pictures);

// A packed picture of the emoji art package by its file name ("1f512.webp"), at its packed size;
// empty (logged once) when it is not packed.
engine::Image ArtPicture(const std::string& file);

}  // namespace content::hud_art
