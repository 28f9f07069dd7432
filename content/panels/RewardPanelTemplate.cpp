/*
 * Builds the chest panel behind the daily reward, the star chest and the level chest, which differ
 * in object name, title and opening time. RegisterRewardPanels gives UIManager one factory per
 * panel type; a factory creates the object tree under the parent it receives, connects the buttons
 * to a RewardPanel component and stores the pieces in its fields. The light, the reward slots and
 * the hint start switched off, since the opening itself is left to RewardPanel.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/panels/RewardArt.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/home/RewardPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

// A reward picture with its amount under it, hidden until the chest opens.
ui::Image* RewardSlot(const char* name, Transform* parent, glm::vec2 position) {
  // Each slot starts as a coin with "x1". The amount is a child of the picture, so switching the
  // picture off below hides both.
  ui::Image* image = panels::MakeImage(name, parent, "game_ui_prop_coin", {300, 300});
  At(&image->gameObject(), position);
  image->raycastTarget = false;
  ui::Text* amount = LabelAt("txt", &image->transform(), "x1", 110, glm::vec4(1.0f), {420, 140}, {0, -230});
  amount->shadowColor = ui::HexColor("#00000088");
  amount->shadowOffset = {0, -6};
  image->gameObject().SetActive(false);
  return image;
}

// The chest over its turning light, the title above, the rewards below, the hint to tap and the
// exit cross. The whole dimmed screen is the tap that closes it.
GameObject* BuildChestPanel(Transform* parent, const char* name, const char* title, float openSeconds) {
  // Comes first, so the atlas holds the chest picture before an image below names it.
  reward_art::AddRewardSprites();
  GameObject* root = panels::DimmedRoot(name, parent, ui::HexColor("#1B1030D9"));
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<RewardPanel>();
  Transform* r = &root->transform();

  auto* tap = root->AddComponent<ui::Button>();
  // Button and panel sit on the same root, so the captured pointer lives as long as the listener
  // that uses it.
  tap->onClick.AddListener([panel] { panel->Click_ClossPanel(); });

  ui::Text* heading = LabelAt("title", r, title, 110, ui::HexColor("#FFE08A"), {1000, 160}, {0, 700});
  heading->shadowColor = ui::HexColor("#00000088");
  heading->shadowOffset = {0, -6};

  // Created before the chest at the same spot, so it is drawn behind it; 820 against 520 leaves
  // 150 units of light on each side.
  ui::Image* glow = panels::MakeImage("Glow", r, hud_art::kRing, {820, 820});
  glow->color = ui::HexColor("#FFD54FB0");
  glow->raycastTarget = false;
  At(&glow->gameObject(), {0, 260});
  glow->gameObject().SetActive(false);
  ui::Image* chest = panels::MakeImage("BoxAnim", r, reward_art::kChest, {520, 520});
  chest->raycastTarget = false;
  At(&chest->gameObject(), {0, 260});

  // The middle slot covers x from -150 to 150 and the left one from -380 to -80, so the single
  // slot and the pair overlap and cannot be shown together.
  panel->one_IMG = RewardSlot("one_IMG", r, {0, -260});
  panel->two_IMG_L = RewardSlot("two_IMG_L", r, {-230, -260});
  panel->two_IMG_R = RewardSlot("two_IMG_R", r, {230, -260});

  ui::Text* hint = LabelAt("taptxt", r, "Tap to continue", 64, glm::vec4(1.0f), {900, 100}, {0, -700});
  hint->gameObject().SetActive(false);

  // There is no box here, so the cross gets a 1000 by 1700 area where the settings panel passes
  // its box size.
  ui::Button* exit = panels::CloseCross("ExitBtn", r, {1000, 1700});
  exit->onClick.AddListener([panel] { panel->ButtonExit(); });

  panel->BoxAnim = &chest->transform();
  panel->Glow = &glow->transform();
  panel->taptxt = &hint->gameObject();
  panel->TapButton = tap;
  panel->ExitButton = exit;
  panel->openSeconds = openSeconds;
  panel->canvasGroup = group;
  panel->canBackKey = false;  // the sequence behind it waits for its close
  return root;
}

}  // namespace

void RegisterRewardPanels() {
  UIManager::RegisterPanel(UIType::REWARD,
                           [](Transform* p) { return BuildChestPanel(p, "RewardPanel", "Daily reward", 1.5f); });
  UIManager::RegisterPanel(UIType::STAR,
                           [](Transform* p) { return BuildChestPanel(p, "StarPanel", "Star chest", 2.0f); });
  UIManager::RegisterPanel(UIType::LEVELBOX,
                           [](Transform* p) { return BuildChestPanel(p, "LevelBoxPanel", "Level chest", 2.0f); });
}

}  // namespace content
