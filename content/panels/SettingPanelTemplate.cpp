/*
 * Builds the settings panel: a dimmed root, a box with the three switch rows, a rating button and
 * a close cross. BuildSettingPanel is the factory handed to UIManager; it connects each button to
 * a SettingPanel handler and stores the objects that component works on.
 */
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/panels/RewardArt.h"
#include "content/panels/SoundRows.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/UIManager.h"
#include "game/screens/home/SettingPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

GameObject* BuildSettingPanel(Transform* parent) {
  reward_art::AddRewardSprites();
  GameObject* root = panels::DimmedRoot("SettingPanel", parent);
  auto* panel = root->AddComponent<SettingPanel>();
  const glm::vec2 size{900, 1060};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();
  LabelAt("title", b, "Settings", 84, panels::kHeadingColor, {800, 120}, {0, 410});
  // The rows land at 230, 80 and -70, which leaves the space around -300 for the rating button.
  panels::SoundRows(panel, b, 230);
  // The leading spaces push the centred text to the right, clear of the star, which covers x from
  // -230 to -140 on the button.
  ui::Button* rate = panels::MakeButton("RateBtn", b, "     Rate us", {560, 150}, "button_blue");
  At(&rate->gameObject(), {0, -300});
  ui::Image* star = panels::MakeImage("icon", &rate->transform(), reward_art::kStarFull, {90, 90});
  At(&star->gameObject(), {-185, 6});
  // The star lies over the button and would otherwise catch presses meant for it.
  star->raycastTarget = false;
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);

  rate->onClick.AddListener([panel] { panel->RateUSBtn(); });
  close->onClick.AddListener([panel] { panel->ClossBtn(); });

  // The form is the box, while the canvas group comes from the root and so covers the dimmed
  // background too.
  panel->bgform = b;
  panel->canvasGroup = root->GetComponent<ui::CanvasGroup>();
  panel->canBackKey = true;
  panel->RateButton = rate;
  panel->CloseButton = close;
  return root;
}

}  // namespace

void RegisterSettingPanel() { UIManager::RegisterPanel(UIType::SETTING, BuildSettingPanel); }

}  // namespace content
