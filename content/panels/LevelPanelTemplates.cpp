// The revive offer and the pause of a running Mode 2 level.
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/panels/SoundRows.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/level/PausePanel.h"
#include "game/screens/level/RevivePanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

// A round close button in the box's top right corner.
GameObject* BuildRevivePanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("RevivePanel", parent);
  // The component comes first because the button callbacks below capture its pointer.
  auto* panel = root->AddComponent<RevivePanel>();
  const glm::vec2 size{900, 900};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();
  LabelAt("title", b, "Out of space!", 80, panels::kHeadingColor, {800, 110}, {0, 330});
  LabelAt("hint", b, "Watch a video to take the last\nthree picks back and play on.", 48, panels::kBodyColor,
          {800, 180}, {0, 150});
  ui::Image* icon = panels::MakeImage("icon", b, hud_art::kPropBack, {180, 180});
  At(&icon->gameObject(), {0, -40});
  ui::Image* badge = panels::MakeImage("badge", &icon->transform(), "badge_red", {90, 90});
  At(&badge->gameObject(), {80, 70});
  // This 3 and the "last three picks" in the hint are fixed texts for the same amount, so they
  // have to change together.
  panels::MakeLabel("txt", &badge->transform(), "3", 52);
  ui::Button* video = panels::MakeButton("VideoBtn", b, "      Revive", {600, 160}, "button_green");
  At(&video->gameObject(), {0, -270});
  ui::Image* camera = panels::MakeImage("icon", &video->transform(), hud_art::kVideo, {100, 100});
  At(&camera->gameObject(), {-180, 6});
  // The camera lies on the button, so it must let taps through to it.
  camera->raycastTarget = false;
  // The cross gets the same size as the box, so a resized box needs only the one constant changed.
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);
  video->onClick.AddListener([panel] { panel->ReviveBtn_Video(); });
  close->onClick.AddListener([panel] { panel->Revive_ClossBtn(); });
  panel->bgform = b;
  panel->canvasGroup = root->GetComponent<ui::CanvasGroup>();
  // With the back key off, the panel can't be left without going through ReviveBtn_Video or
  // Revive_ClossBtn, the two callbacks wired above.
  panel->canBackKey = false;  // the offer is answered with a button
  panel->VideoBtn = video;
  panel->CloseBtn = close;
  return root;
}

// Builds the pause dialog: the sound rows, then Resume above Quit, and a close cross. Unlike the
// revive offer it accepts the back key, as leaving it needs no decision from the player.
GameObject* BuildPausePanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("PausePanel", parent);
  auto* panel = root->AddComponent<PausePanel>();
  const glm::vec2 size{900, 1180};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();
  LabelAt("title", b, "Paused", 84, panels::kHeadingColor, {800, 120}, {0, 470});
  // The rows have to end above Resume, whose top edge is at -230 + 80 = -150.
  panels::SoundRows(panel, b, 280);
  ui::Button* resume = panels::MakeButton("ResumeBtn", b, "Resume", {560, 160}, "button_green");
  At(&resume->gameObject(), {0, -230});
  ui::Button* quit = panels::MakeButton("QuitBtn", b, "Quit level", {560, 140}, "button_orange");
  At(&quit->gameObject(), {0, -420});
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);

  // Resume and the cross go to separate methods of the panel, so a change to how the pause ends
  // may concern both ResumeBtn and ClossBtn.
  resume->onClick.AddListener([panel] { panel->ResumeBtn(); });
  close->onClick.AddListener([panel] { panel->ClossBtn(); });
  quit->onClick.AddListener([panel] { panel->QuitBtn(); });

  panel->bgform = b;
  panel->canvasGroup = root->GetComponent<ui::CanvasGroup>();
  panel->canBackKey = true;
  // The buttons are stored as well as wired, which lets the panel reach them later.
  panel->ResumeButton = resume;
  panel->CloseButton = close;
  panel->QuitButton = quit;
  return root;
}

}  // namespace

// Hands over the builder functions themselves, with no parent yet; a builder needs one before it
// can make its panel.
void RegisterLevelPanels() {
  UIManager::RegisterPanel(UIType::REVIVE, BuildRevivePanel);
  UIManager::RegisterPanel(UIType::PAUSE, BuildPausePanel);
}

}  // namespace content
