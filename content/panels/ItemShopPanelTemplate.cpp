/*
 * Builds the item shop dialog as a tree of UI nodes and connects it to its ItemShopPanel
 * component. The component is added before the widgets so that the button callbacks can capture
 * it; once the tree stands, the builder stores the widgets and the sprite names in the component's
 * fields. The builder is registered under UIType::ITEMSHOP.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/common/ItemShopPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

void At(GameObject* node, glm::vec2 position) { panels::RectOf(node).anchoredPosition = position; }

// A dimmed screen with a box: the coin balance, the item's picture, name and explanation, the
// coin and video buttons, and a close button.
GameObject* BuildItemShopPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("ItemShopPanel", parent);
  // The canvas group already comes with the dimmed root, so it is fetched here, not added.
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<ItemShopPanel>();

  const glm::vec2 size{900, 1120};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();

  ui::Image* purse = panels::MakeImage("Coins", b, "round_rect", {250, 90});
  purse->color = ui::HexColor("#FFF3DD");
  // Measured from the box's centre: x = -450 + 175 = -275 and y = 560 - 70 = 490, which puts the
  // purse's left edge 50 units inside the box.
  At(&purse->gameObject(), {-size.x / 2 + 175, size.y / 2 - 70});
  ui::Image* coin = panels::MakeImage("icon", &purse->transform(), hud_art::kCoin, {76, 76});
  At(&coin->gameObject(), {-80, 0});
  ui::Text* coins = panels::MakeLabel("CoinTxt", &purse->transform(), "0", 50, panels::kHeadingColor, {150, 80});
  At(&coins->gameObject(), {35, 0});

  ui::Text* title = panels::MakeLabel("Titletxt", b, "Item Shop", 80, panels::kHeadingColor, {760, 120});
  At(&title->gameObject(), {0, 360});
  ui::Image* disc = panels::MakeImage("IconBg", b, "circle", {330, 330});
  disc->color = ui::HexColor("#FFE9B8");
  At(&disc->gameObject(), {0, 120});
  ui::Image* icon = panels::MakeImage("icon", &disc->transform(), hud_art::kPropBulb, {240, 240});
  ui::Text* text = panels::MakeLabel("UIExplantxt", b, "", 48, panels::kBodyColor, {780, 150});
  At(&text->gameObject(), {0, -120});

  // The leading spaces push the price to the right, clear of the coin picture placed on the left
  // half of the button.
  ui::Button* buy = panels::MakeButton("CoinBtn", b, "      80", {340, 150}, "button_orange");
  At(&buy->gameObject(), {-185, -360});
  ui::Image* price = panels::MakeImage("icon", &buy->transform(), hud_art::kCoin, {80, 80});
  At(&price->gameObject(), {-70, 6});
  // Without this the picture would take the tap meant for the button under it.
  price->raycastTarget = false;
  ui::Button* video = panels::MakeButton("VideoBtn", b, "      Free", {340, 150}, "button_green");
  At(&video->gameObject(), {185, -360});
  ui::Image* camera = panels::MakeImage("icon", &video->transform(), hud_art::kVideo, {90, 90});
  At(&camera->gameObject(), {-80, 6});
  camera->raycastTarget = false;
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);
  buy->onClick.AddListener([panel] { panel->CoinBuy(); });
  video->onClick.AddListener([panel] { panel->WathGetReward(); });
  close->onClick.AddListener([panel] { panel->ClossBtn(); });

  // One sprite name per item, for the panel to pick from; the bulb is also what the icon shows
  // when first built. The field names and sprite names differ in places, such as FanICON with
  // kPropRotate, so match them by this list.
  panel->CitieICON = hud_art::kPropBulb;
  panel->ColdICON = hud_art::kPropSnow;
  panel->FanICON = hud_art::kPropRotate;
  panel->UndoICON = hud_art::kPropBack;
  panel->LightICON = hud_art::kPropLight;
  panel->SlotICON = hud_art::kPropSlot;
  panel->TimeICON = hud_art::kPropTime;
  panel->icon = icon;
  panel->Titletxt = title;
  panel->UIExplantxt = text;
  panel->CoinTxt = coins;
  panel->CoinButton = buy;
  panel->VideoButton = video;
  panel->bgform = b;
  panel->canvasGroup = group;
  panel->canBackKey = true;
  return root;
}

}  // namespace

void RegisterItemShopPanel() { UIManager::RegisterPanel(UIType::ITEMSHOP, BuildItemShopPanel); }

}  // namespace content
