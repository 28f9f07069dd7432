/*
 * Builds one panel that holds both the rating prompt and the exit prompt in the same box. The
 * parts of both forms are created together and handed to the RatePanel component as separate
 * nodes; none is hidden here, so choosing what to show is left to code outside the builder. Stars
 * and buttons report to that component through their listeners. The star sprites must be in the
 * atlas before any row is built, and the promo tiles are copies of the AppIcon prefab.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/panels/RewardArt.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AppIcon.h"
#include "game/core/UIManager.h"
#include "game/core/screen/ButtonScaleAnimation.h"
#include "game/screens/home/RatePanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

constexpr glm::vec2 kBoxSize{940, 1240};

// Five star buttons "Button1" ... "Button5" in a row at height `y`.
void StarRow(RatePanel* panel, Transform* form, float y) {
  for (int i = 1; i <= 5; ++i) {
    ui::Image* star = panels::MakeImage("Button" + std::to_string(i), form, reward_art::kStarEmpty, {140, 140});
    // Star 3 is the centre: star 1 lands at -320 and star 5 at 320. At 140 wide and 160 apart,
    // neighbours have a gap of 20.
    At(&star->gameObject(), {static_cast<float>(i - 3) * 160.0f, y});
    auto* button = star->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = star;
    star->gameObject().AddComponent<ButtonScaleAnimation>();
    // The number is captured by value, so each star reports its own 1 to 5 after the loop has
    // ended. Both forms' rows call the same StarTouch.
    button->onClick.AddListener([panel, i] { panel->StarTouch(i); });
  }
}

// The plain form: the question, the stars and a slow "not now".
GameObject* BuildRateForm(RatePanel* panel, Transform* box) {
  GameObject* form = panels::MakeFullScreen("rateNode", box);
  Transform* f = &form->transform();
  LabelAt("title", f, "Enjoying Kelvora?", 80, panels::kHeadingColor, {860, 120}, {0, 420});
  LabelAt("txt", f, "Tap a star to rate us.\nFive stars take you to the store.", 46, panels::kBodyColor, {820, 160},
          {0, 230});
  StarRow(panel, f, 20);
  ui::Text* notNow = LabelAt("notText", f, "Not now", 54, panels::kBodyColor, {360, 110}, {0, -380});
  notNow->raycastTarget = true;  // a text link: the words themselves take the press
  auto* button = notNow->gameObject().AddComponent<ui::Button>();
  // The text itself is the button's graphic, as this link has no image behind it.
  button->targetGraphic = notNow;
  notNow->gameObject().AddComponent<ButtonScaleAnimation>();
  button->onClick.AddListener([panel] { panel->NoNowClick(); });
  panel->notText = notNow;
  panel->NotNowButton = button;
  return form;
}

// The exit form: its title and the leave button; the stars until the player has rated; the
// tiles of the maker's other games.
void BuildExitForm(RatePanel* panel, Transform* box) {
  GameObject* exit = panels::MakeFullScreen("exitForm", box);
  Transform* e = &exit->transform();
  LabelAt("title", e, "Leaving so soon?", 80, panels::kHeadingColor, {860, 120}, {0, 480});
  ui::Button* leave = panels::MakeButton("ExitBtn", e, "Exit game", {480, 150}, "button_red");
  At(&leave->gameObject(), {0, -480});
  leave->onClick.AddListener([panel] { panel->Exit(); });
  LabelAt("caption", e, "Try our other games", 44, panels::kBodyColor, {820, 70}, {0, 90});
  panel->ExitButton = leave;
  panel->exitForm = exit;

  // The stars and the tiles hang from the box and not from exitForm, so each can be shown or
  // hidden on its own.
  GameObject* stars = panels::MakeFullScreen("adExitNode", box);
  LabelAt("txt", &stars->transform(), "Rate us before you go?", 48, panels::kBodyColor, {820, 80}, {0, 350});
  StarRow(panel, &stars->transform(), 220);
  panel->adExitNode = stars;

  GameObject* tiles = panels::MakeNode("adNode", box, {900, 360});
  At(tiles, {0, -130});
  // The first tile sits in the middle: the form before a rating shows it alone.
  constexpr float kTileX[] = {0.0f, -290.0f, 290.0f};
  // Without a registered tile prefab the row simply stays empty and the rest of the panel is still
  // built. The side tiles at 290 leave a gap of 30 beside the 260-wide middle one and end at 420,
  // inside the node's half width of 450.
  if (const engine::Prefab* tile = engine::Resources::LoadPrefab(AppIcon::kTemplate))
    for (const float x : kTileX)
      if (GameObject* promo = engine::Instantiate(*tile, &tiles->transform())) At(promo, {x, 0});
  panel->adNode = tiles;
}

GameObject* BuildRatePanel(Transform* parent) {
  // Has to run before the forms are built, because StarRow asks for kStarEmpty by name.
  reward_art::AddRewardSprites();
  GameObject* root = panels::DimmedRoot("RatePanel", parent);
  auto* panel = root->AddComponent<RatePanel>();
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", kBoxSize);
  Transform* b = &box->transform();
  panel->rateNode = BuildRateForm(panel, b);
  BuildExitForm(panel, b);
  ui::Button* close = panels::CloseCross("closeBtn", b, kBoxSize);
  close->onClick.AddListener([panel] { panel->CloseClick(); });

  // The order matters to whoever indexes this: the empty star is first, the full one second.
  panel->starsSp = {reward_art::kStarEmpty, reward_art::kStarFull};
  panel->closeBtn = close;
  panel->bgform = b;
  panel->canvasGroup = root->GetComponent<ui::CanvasGroup>();
  panel->canBackKey = true;
  return root;
}

}  // namespace

void RegisterRatePanel() { UIManager::RegisterPanel(UIType::RATE, BuildRatePanel); }

}  // namespace content
