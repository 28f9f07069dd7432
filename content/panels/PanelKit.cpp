/*
 * Builds the node trees that the panel templates are put together from. Each builder creates its
 * nodes under the parent it is given, adds their components and hands back a pointer, so the
 * template can go on to place, wire and store the result. The larger builders rest on the smaller
 * ones: MakeButton uses MakeImage and MakeLabel, and both of those start from MakeNode, which
 * supplies the RectTransform that RectOf and At work on. MakeImage and PlaceArt go through
 * Atlas(), so the drawn shapes are in the shared atlas before a sprite name is looked up.
 */
#include "content/panels/PanelKit.h"

#include "content/panels/PanelShapes.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/screen/ButtonScaleAnimation.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content::panels {

// The node must already carry a RectTransform, since the result is dereferenced without a check;
// nodes from MakeNode have one.
ui::RectTransform& RectOf(GameObject* node) { return *node->GetComponent<ui::RectTransform>(); }

void At(GameObject* node, glm::vec2 position) { RectOf(node).anchoredPosition = position; }

ui::Text* LabelAt(const std::string& name, Transform* parent, std::string text, float fontSize, glm::vec4 color,
                  glm::vec2 box, glm::vec2 position) {
  ui::Text* label = MakeLabel(name, parent, std::move(text), fontSize, color, box);
  At(&label->gameObject(), position);
  return label;
}

GameObject* MakeNode(const std::string& name, Transform* parent, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<ui::RectTransform>()->SetSize(size);
  return go;
}

GameObject* MakeFullScreen(const std::string& name, Transform* parent) {
  GameObject* go = MakeNode(name, parent);
  RectOf(go).Stretch();
  return go;
}

GameObject* DimmedRoot(const std::string& name, Transform* parent, glm::vec4 dim) {
  GameObject* root = MakeFullScreen(name, parent);
  root->AddComponent<ui::CanvasGroup>();
  root->AddComponent<ui::Image>()->color = dim;
  return root;
}

ui::Button* CloseCross(const std::string& name, Transform* box, glm::vec2 boxSize) {
  ui::Button* close = MakeButton(name, box, "X", {110, 110}, "button_red");
  // Measured from the box's centre. A 960 by 1340 box puts the cross at {440, 630}, so its
  // 110-unit square overhangs the top and right edges by 15.
  At(&close->gameObject(), {boxSize.x / 2 - 40, boxSize.y / 2 - 40});
  return close;
}

ui::Image* MakeImage(const std::string& name, Transform* parent, std::string_view sprite, glm::vec2 size) {
  Atlas();  // the drawn shapes, on first use
  GameObject* go = MakeNode(name, parent, size);
  auto* image = go->AddComponent<ui::Image>(sprite);
  // Slicing keeps the corners in shape when a small sprite is stretched, as "panel" is from 128 by
  // 128 to a whole box. The first test covers an image that has no sprite.
  if (image->sprite() && image->sprite()->hasBorder()) image->type = ui::ImageType::Sliced;
  return image;
}

ui::Text* MakeLabel(const std::string& name, Transform* parent, std::string text, float fontSize, glm::vec4 color,
                    glm::vec2 size) {
  GameObject* go = MakeNode(name, parent, size);
  // A zero size, the default, means "fill the parent". Both components must be zero: {0, 50} would
  // be kept as a size.
  if (size == glm::vec2(0.0f)) RectOf(go).Stretch();
  auto* label = go->AddComponent<ui::Text>(std::move(text), fontSize);
  label->color = color;
  return label;
}

ui::Button* MakeButton(const std::string& name, Transform* parent, std::string label, glm::vec2 size,
                       std::string_view sprite) {
  ui::Image* image = MakeImage(name, parent, sprite, size);
  GameObject* go = &image->gameObject();
  auto* button = go->AddComponent<ui::Button>();
  button->targetGraphic = image;
  go->AddComponent<ButtonScaleAnimation>();
  // The font follows the button's height: 160 gives 57.6 and 120 gives 43.2. No size is passed, so
  // the label stretches over the whole button.
  ui::Text* text = MakeLabel("Text", &go->transform(), std::move(label), size.y * 0.36f);
  text->shadowColor = ui::HexColor("#00000059");
  text->shadowOffset = {0, -4};
  // A little room for the button's lip, so the label sits on the face.
  RectOf(&text->gameObject()).anchoredPosition = {0, 4};
  return button;
}

bool PlaceArt(const char* sprite, const char* file) {
  ui::SpriteAtlas& atlas = Atlas();
  if (!atlas.Find(sprite))
    if (const engine::Image picture = hud_art::ArtPicture(file); !picture.empty()) atlas.Add(sprite, picture);
  // Looks the sprite up again instead of reporting the read, so a sprite that was already there
  // counts as success too. A failed read leaves no entry, and the next call asks for the file
  // again.
  return atlas.Find(sprite) != nullptr;
}

ui::Image* MakeArtImage(const std::string& name, Transform* parent, const char* sprite, const char* file,
                        glm::vec2 size, glm::vec4 fallback) {
  // PlaceArt has to come first, because MakeImage finds the sprite by its name in the atlas. The
  // fallback "circle" is painted white, so the colour set on it shows unchanged.
  if (PlaceArt(sprite, file)) return MakeImage(name, parent, sprite, size);
  ui::Image* disc = MakeImage(name, parent, "circle", size);
  disc->color = fallback;
  return disc;
}

GameObject* BoosterToggle(const char* name, Transform* parent, const char* icon, const char* unlocksAt,
                          glm::vec2 position) {
  ui::Image* card = MakeImage(name, parent, "round_rect", {230, 230});
  card->color = ui::HexColor("#F6DDB6");
  GameObject* go = &card->gameObject();
  At(go, position);
  auto* button = go->AddComponent<ui::Button>();
  button->targetGraphic = card;
  go->AddComponent<ButtonScaleAnimation>();

  // The card starts in its usable state: "lock" is active with a count of 0, while "ready", "buy"
  // and "unlock" are switched off. "ready" and "buy" share the position {0, -84}, so they would
  // overlap if both were active.
  GameObject* lock = MakeFullScreen("lock", &go->transform());
  // Nothing here adds this icon or the padlock below to the atlas; their sprites have to be placed
  // before this call.
  ui::Image* picture = MakeImage("icon", &lock->transform(), icon, {150, 150});
  At(&picture->gameObject(), {0, 16});
  ui::Image* add = MakeImage("add", &lock->transform(), "badge_red", {76, 76});
  At(&add->gameObject(), {82, 82});
  MakeLabel("txt", &add->transform(), "0", 40);
  ui::Image* ready = MakeImage("ready", &lock->transform(), "button_green", {170, 64});
  At(&ready->gameObject(), {0, -84});
  MakeLabel("txt", &ready->transform(), "Chosen", 34);
  ready->gameObject().SetActive(false);
  ui::Image* buy = MakeImage("buy", &lock->transform(), "button_orange", {150, 64});
  At(&buy->gameObject(), {0, -84});
  MakeLabel("txt", &buy->transform(), "+ Buy", 36);
  buy->gameObject().SetActive(false);

  ui::Image* unlock = MakeImage("unlock", &go->transform(), "round_rect", {230, 230});
  unlock->color = ui::HexColor("#B9AFC8");
  ui::Image* padlock = MakeImage("icon", &unlock->transform(), hud_art::kLock, {110, 110});
  At(&padlock->gameObject(), {0, 30});
  LabelAt("level", &unlock->transform(), unlocksAt, 32, glm::vec4(1.0f), {210, 60}, {0, -62});
  unlock->gameObject().SetActive(false);
  return go;
}

ui::Button* SwitchRow(const char* name, Transform* box, const char* caption, float y, GameObject*& offMark) {
  LabelAt(name, box, caption, 54, kHeadingColor, {420, 110}, {-180, y});
  ui::Button* button = MakeButton(std::string(name) + "Btn", box, "On", {260, 120}, "button_green");
  At(&button->gameObject(), {220, y});
  ui::Image* off = MakeImage("off", &button->transform(), "button_grey", {260, 120});
  // Keeps the mark out of hit testing, so a press on it reaches the button it covers.
  off->raycastTarget = false;
  MakeLabel("Text", &off->transform(), "Off", 44, ui::HexColor("#4A4F5A"));
  // The mark is left active, so the row first shows "Off" until the caller sets it from the real
  // setting. The caller also adds the click listener.
  offMark = &off->gameObject();
  return button;
}

}  // namespace content::panels
