/*
 * Builds the opaque start panel with its logo, title, tagline and loading bar, and can load its
 * art and letters beforehand. BuildStartPanel is the factory UIManager gets; it hands the bar, the
 * text and the name of the game scene to StartPanel, which runs the loading.
 * PrepareStartPanelAhead places the same pictures and bakes the same texts, so both paths read
 * kFaces and the text constants and stay in step when those change.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/PanelShapes.h"
#include "content/panels/Panels.h"
#include "content/scenes/GameScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/TextLayout.h"
#include "game/core/GameStrings.h"
#include "game/core/UIManager.h"
#include "game/screens/home/StartPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;

constexpr glm::vec2 kBarSize{780, 72};
constexpr float kBarY = -520;
constexpr const char* kTitle = "Kelvora";
constexpr const char* kTagline = "Tap three of a kind!";

// Three toy faces over the title, the middle one larger and in front.
struct Face {
  // Serves as both the object's name and the picture's name in the atlas, so it has to be unique
  // among the faces.
  const char* sprite;
  const char* file;
  glm::vec2 position;
  float side;
  // Colour passed to MakeArtImage along with the picture file.
  const char* fallback;
};
// The order is the drawing order. The left face ends at x -125 and the middle one begins at -165,
// so they overlap by 40 units and the middle face must come last to lie on top.
constexpr Face kFaces[] = {
    {"start_face_left", "1f60d.webp", {-250, 390}, 250, "#FF8A5B"},
    {"start_face_right", "1f973.webp", {250, 390}, 250, "#7FC8F8"},
    {"start_face_middle", "1f929.webp", {0, 440}, 330, "#FFC531"},
};

void AddLogo(Transform* parent) {
  for (const Face& f : kFaces) {
    ui::Image* face =
        panels::MakeArtImage(f.sprite, parent, f.sprite, f.file, {f.side, f.side}, ui::HexColor(f.fallback));
    face->raycastTarget = false;
    At(&face->gameObject(), f.position);
  }
}

GameObject* BuildStartPanel(Transform* parent) {
  GameObject* root = panels::MakeFullScreen("StartPanel", parent);
  auto* panel = root->AddComponent<StartPanel>();
  // Opaque: the scenes change behind it.
  root->AddComponent<ui::Image>()->color = ui::HexColor("#FFE3C2");
  Transform* r = &root->transform();

  AddLogo(r);
  ui::Text* title = panels::LabelAt("title", r, kTitle, 170, ui::HexColor("#FF7A2F"), {1000, 220}, {0, 140});
  title->shadowColor = ui::HexColor("#8A3A0A66");
  title->shadowOffset = {0, -8};
  panels::LabelAt("tagline", r, kTagline, 56, panels::kBodyColor, {1000, 90}, {0, 10});

  ui::Image* back = panels::MakeImage("bar_bg", r, "bar_bg", kBarSize);
  back->raycastTarget = false;
  At(&back->gameObject(), {0, kBarY});
  // Twelve units smaller each way, 768 by 60, so a 6-unit rim of the background shows all round.
  ui::Image* fill = panels::MakeImage("bar", &back->transform(), "bar_fill", kBarSize - glm::vec2(12.0f));
  fill->raycastTarget = false;
  // A filled image reveals part of itself instead of being stretched; at the starting amount of
  // 0.02 about 15 of the 768 units show.
  fill->type = ui::ImageType::Filled;
  fill->fillMethod = ui::FillMethod::Horizontal;
  ui::Text* txt =
      panels::LabelAt("txt", r, GameStrings::connectserver, 50, panels::kHeadingColor, {1000, 80}, {0, kBarY - 100});

  panel->bar = fill;
  panel->txt = txt;
  panel->initAmount = 0.02f;  // a sliver of colour: the bar is there from the first frame
  panel->gameScene = GameScene::kName;
  panel->canBackKey = false;
  return root;
}

}  // namespace

// Does the costly picture and glyph work before the panel is built. A new label or a changed text
// on the panel belongs in the list below too, or its letters are not baked here.
void PrepareStartPanelAhead() {
  panels::Atlas();
  for (const Face& f : kFaces) panels::PlaceArt(f.sprite, f.file);
  // The labels use the default bold face; the bar's percentage runs through every digit.
  const std::string texts =
      std::string(kTitle) + kTagline + GameStrings::connectserver + StartPanel::LoadingText(0.0f) + "0123456789";
  // Without a bold font the bake is skipped and the pictures are still placed.
  if (ui::Font* font = ui::Font::Get(ui::FontStyle::Bold)) font->Bake(ui::DecodeUtf8(texts));
}

void RegisterStartPanel() { UIManager::RegisterPanel(UIType::START, BuildStartPanel); }

}  // namespace content
