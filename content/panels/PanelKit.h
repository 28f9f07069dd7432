#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/Text.h"

// Small builders the panel templates share, so every panel gets the same finished look.
namespace content::panels {

// The panels' text colours on their light boxes.
inline const glm::vec4 kHeadingColor = engine::ui::HexColor("#5A3A1E");
inline const glm::vec4 kBodyColor = engine::ui::HexColor("#7A5A3A");
// The backdrop that dims the screen behind a modal box.
inline const glm::vec4 kDimColor = engine::ui::HexColor("#1B1030B3");

// An empty UI node: a RectTransform centred in its parent with the given size.
engine::GameObject* MakeNode(const std::string& name, engine::Transform* parent, glm::vec2 size = {100, 100});
// A node that fills its parent.
engine::GameObject* MakeFullScreen(const std::string& name, engine::Transform* parent);
// The root of a modal panel: fills its parent, fades as one group (a CanvasGroup), and its dim
// backdrop holds every touch so nothing behind it can be pressed.
engine::GameObject* DimmedRoot(const std::string& name, engine::Transform* parent, glm::vec4 dim = kDimColor);
// The red close cross in the top-right corner of a box of `boxSize`.
engine::ui::Button* CloseCross(const std::string& name, engine::Transform* box, glm::vec2 boxSize);
// An atlas picture, nine-sliced when the sprite has borders.
engine::ui::Image* MakeImage(const std::string& name, engine::Transform* parent, std::string_view sprite,
                             glm::vec2 size);
// A label filling its parent (or sized when `size` is given).
engine::ui::Text* MakeLabel(const std::string& name, engine::Transform* parent, std::string text, float fontSize,
                            glm::vec4 color = glm::vec4(1.0f), glm::vec2 size = glm::vec2(0.0f));
// A rounded, pressable button with a label, the pressed tint and the press bounce.
engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent, std::string label,
                               glm::vec2 size = {420, 150}, std::string_view sprite = "button_green");

// Adds the picture `file` of the emoji art package to the atlas as `sprite`, unless it is there
// already. False when the picture cannot be read.
bool PlaceArt(const char* sprite, const char* file);

// A picture of the emoji art package (`file`), added to the atlas as `sprite` on first use; a
// disc of `fallback` colour where the picture cannot be read.
engine::ui::Image* MakeArtImage(const std::string& name, engine::Transform* parent, const char* sprite,
                                const char* file, glm::vec2 size, glm::vec4 fallback);

// A pre-level booster toggle at `position`: "unlock" (the locked look with the level it opens at),
// "lock" (the usable content) with "lock/add" (count badge, "lock/add/txt"), "lock/ready" (chosen)
// and "lock/buy" (none owned: the shop). The card itself is the button.
engine::GameObject* BoosterToggle(const char* name, engine::Transform* parent, const char* icon, const char* unlocksAt,
                                  glm::vec2 position);

// One switch row at height `y` of a box: a caption, and a button whose "off" mark (returned in
// `offMark`) covers it while the switch is off.
engine::ui::Button* SwitchRow(const char* name, engine::Transform* box, const char* caption, float y,
                              engine::GameObject*& offMark);

engine::ui::RectTransform& RectOf(engine::GameObject* node);
// Moves a node to `position` from its anchor.
void At(engine::GameObject* node, glm::vec2 position);
// A label of `box` size at `position`.
engine::ui::Text* LabelAt(const std::string& name, engine::Transform* parent, std::string text, float fontSize,
                          glm::vec4 color, glm::vec2 box, glm::vec2 position);

}  // namespace content::panels
