#pragma once

// Where the rows of a level's screen sit, in canvas units of the 1080 x 1920 reference, and
// their viewport heights on the current screen. The ad banner's strip is reserved at the
// bottom whether or not a banner is showing, so nothing moves when one appears.
namespace content::layout {

inline constexpr float kBannerHeight = 150.0f;             // the banner strip, at the bottom edge
inline constexpr float kSkillRow = kBannerHeight + 10.0f;  // the booster row's bottom edge
inline constexpr float kSkillRowTop = kSkillRow + 200.0f;
inline constexpr float kTrayGap = 20.0f;     // between the booster row and the tray
inline constexpr float kHudBottom = 390.0f;  // under the freeze bar, from the top

// Viewport y (0 bottom, 1 top) of a point `units` above the bottom / below the top edge.
float FromBottom(float units);
float FromTop(float units);

}  // namespace content::layout
