/*
 * Builds the showcase canvas in code: a title, a hint and two buttons under one 1080 by 1920 root,
 * plus a heavy full-view panel when the options ask for it. Build registers the panel templates
 * and installs the back-key handler before it makes any node. The button handlers look UIManager
 * up at each press and hold no pointer to the nodes made here.
 */
#include "content/showcase/ShowcaseUi.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/showcase/ShowcaseScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/UIManager.h"

namespace content {
namespace {

namespace ui = engine::ui;
using panels::MakeButton;
using panels::MakeImage;
using panels::MakeLabel;
using panels::MakeNode;
using panels::RectOf;

// The toast button's handler wraps its index with a literal 3, so that number has to change
// together with the length of this list.
const char* const kTips[] = {"Three of a kind merge!", "Press a toy, slide, let go to pick it",
                             "Escape closes the top panel"};

// A panel over the whole view with rows of boxes, bars and labels: the UI's worst case.
void BuildFullPanel(engine::Transform* canvas) {
  auto* full = panels::MakeFullScreen("FullPanel", canvas);
  auto* dim = full->AddComponent<ui::Image>("white");
  // The dim layer and the row boxes are both partly transparent, so each row has to blend over
  // what lies behind it.
  dim->color = {0.1f, 0.12f, 0.2f, 0.25f};
  for (int row = 0; row < 8; ++row) {
    auto* box = MakeImage("Row", &full->transform(), "round_rect", {960, 150});
    // Rows are 190 apart and 150 high, which leaves gaps of 40. Row 0 is offset by -260 and row 7
    // by -260 - 7 * 190 = -1590.
    RectOf(&box->gameObject()).Place({0.5f, 1.0f}, {0.0f, -260.0f - row * 190.0f}, {960, 150});
    box->color = {1.0f, 1.0f, 1.0f, 0.55f};
    auto* bar = MakeImage("Bar", &box->transform(), "bar_fill", {520, 40});
    RectOf(&bar->gameObject()).Place({0.0f, 0.5f}, {360.0f, 0.0f}, {520, 40});
    MakeLabel("Label", &box->transform(), "Row " + std::to_string(row + 1), 56.0f, {0.2f, 0.2f, 0.3f, 1.0f},
              {300, 100});
  }
}

}  // namespace

void ShowcaseUi::Build(const ShowcaseOptions& options) {
  RegisterPanelTemplates();
  UIManager& manager = UIManager::Instance();
  // With no panel open, the back key answers with a toast instead of the leave-game prompt.
  manager.backKeyInPlay = [] {
    UIManager::Instance().ShowTip("Nothing to close", 1.2f);
    return true;
  };

  auto* root = MakeNode("ShowcaseCanvas", nullptr, {1080, 1920});
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->sortingOrder = 0;

  auto* title = MakeLabel("Title", &root->transform(), "Kelvora", 110.0f, {0.42f, 0.30f, 0.58f, 1.0f}, {900, 150});
  RectOf(&title->gameObject()).Place({0.5f, 1.0f}, {0.0f, -120.0f}, {900, 150});
  auto* hint = MakeLabel("Hint", &root->transform(), "Press a toy, slide, let go to pick it", 48.0f,
                         {0.45f, 0.38f, 0.52f, 1.0f}, {1000, 80});
  RectOf(&hint->gameObject()).Place({0.5f, 1.0f}, {0.0f, -250.0f}, {1000, 80});

  auto* button = MakeButton("ToastButton", &root->transform(), "Show a toast", {500, 150}, "button_orange");
  RectOf(&button->gameObject()).Place({0.5f, 0.0f}, {-240.0f, 150.0f}, {500, 150});
  // The counter lives inside the closure, hence mutable. Presses show tips 0, 1, 2 and then 0
  // again.
  button->onClick.AddListener([count = 0]() mutable { UIManager::Instance().ShowTip(kTips[count++ % 3], 1.5f); });
  auto* credits = MakeButton("CreditsButton", &root->transform(), "Credits", {400, 150}, "button_blue");
  RectOf(&credits->gameObject()).Place({0.5f, 0.0f}, {290.0f, 150.0f}, {400, 150});
  credits->onClick.AddListener([] { UIManager::Instance().ShowPanel(UIType::CREDITS); });

  if (options.fullCanvas) BuildFullPanel(&root->transform());
}

}  // namespace content
