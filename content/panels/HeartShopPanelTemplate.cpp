/*
 * Builds the hearts panel, with the heart count, a time line, a hint and a button for a free
 * heart, and registers it with UIManager. The HeartShopPanel component is added first so that the
 * click handlers can capture it, and it receives the texts and buttons at the end. The texts set
 * here are only starting values.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/home/HeartShopPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

GameObject* BuildHeartShopPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("HeartShopPanel", parent);
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<HeartShopPanel>();

  // Shared by the box and the close cross, so the cross follows when the box is resized.
  const glm::vec2 size{900, 1080};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();
  ui::Text* title = panels::MakeLabel("title", b, "Hearts", 84, panels::kHeadingColor, {800, 120});
  At(&title->gameObject(), {0, 420});
  ui::Image* heart =
      panels::MakeArtImage("heart", b, "panel_heart", "2764-fe0f.webp", {300, 300}, ui::HexColor("#F2453D"));
  At(&heart->gameObject(), {0, 180});
  // A child of the heart picture, so the number moves with it.
  ui::Text* num = panels::MakeLabel("HeartNum", &heart->transform(), "5", 110);
  num->shadowColor = ui::HexColor("#00000066");
  num->shadowOffset = {0, -5};
  ui::Text* time = panels::MakeLabel("HeartTime", b, "Full", 56, panels::kHeadingColor, {800, 90});
  At(&time->gameObject(), {0, -20});
  ui::Text* hint = panels::MakeLabel("hint", b, "", 46, panels::kBodyColor, {800, 150});
  At(&hint->gameObject(), {0, -150});

  // The leading spaces push the caption right to make room for the camera icon, which covers -250
  // to -150 on a button reaching from -300 to 300.
  ui::Button* video = panels::MakeButton("VideoBtn", b, "      Free heart", {600, 160}, "button_green");
  At(&video->gameObject(), {0, -350});
  ui::Image* camera = panels::MakeImage("icon", &video->transform(), hud_art::kVideo, {100, 100});
  At(&camera->gameObject(), {-200, 6});
  // The icon lies on the button, so it must not take the click meant for the button beneath.
  camera->raycastTarget = false;
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);
  video->onClick.AddListener([panel] { panel->ADsFreeGetHeart(); });
  close->onClick.AddListener([panel] { panel->ClossBtn(); });

  panel->bgform = b;
  panel->canvasGroup = group;
  panel->canBackKey = false;  // closing leaves the level: only the close button does it
  panel->HeartNum = num;
  panel->HeartTime = time;
  panel->HintTxt = hint;
  panel->VideoButton = video;
  // Found by the child name "Text" that the button helper gives its caption; the panel needs the
  // label itself to change the wording.
  panel->VideoLabel = video->transform().Find("Text")->gameObject().GetComponent<ui::Text>();
  panel->CloseButton = close;
  return root;
}

}  // namespace

void RegisterHeartShopPanel() { UIManager::RegisterPanel(UIType::HEARTSHOP, BuildHeartShopPanel); }

}  // namespace content
