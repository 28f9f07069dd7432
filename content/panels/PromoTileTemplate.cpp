#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/ads/AppIcon.h"
#include "game/core/screen/ButtonScaleAnimation.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

// A promo tile: a light rounded card with the app's icon (and its animation over it), its name
// under it, an "AD" mark in the corner and a "NEW" badge. Hidden, and not tappable, until a picture
// of its app is in: offline, a panel shows no empty card.
GameObject* BuildAppIcon(Transform* parent) {
  ui::Image* card = panels::MakeImage("AppIcon", parent, "round_rect", {260, 320});
  GameObject* root = &card->gameObject();
  auto* group = root->AddComponent<ui::CanvasGroup>();
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  auto* button = root->AddComponent<ui::Button>();
  button->targetGraphic = card;
  root->AddComponent<ButtonScaleAnimation>();
  auto* tile = root->AddComponent<AppIcon>();

  ui::Image* icon = panels::MakeImage("icon", &root->transform(), "round_rect_small", {200, 200});
  icon->color = ui::HexColor("#E6E0F0");
  panels::RectOf(&icon->gameObject()).anchoredPosition = {0, 30};
  ui::Image* gif = panels::MakeImage("gif", &root->transform(), "white", {200, 200});
  panels::RectOf(&gif->gameObject()).anchoredPosition = {0, 30};
  gif->raycastTarget = false;
  gif->SetEnabled(false);
  auto* gifView = gif->gameObject().AddComponent<GifImage>();

  ui::Text* name = panels::MakeLabel("name", &root->transform(), "", 34, ui::HexColor("#4A3A6A"), {240, 60});
  panels::RectOf(&name->gameObject()).anchoredPosition = {0, -115};

  ui::Image* ad = panels::MakeImage("ad", &root->transform(), "round_rect_small", {64, 40});
  ad->color = ui::HexColor("#00000066");
  panels::RectOf(&ad->gameObject()).Place({0, 1}, {10, -10}, {64, 40});
  panels::MakeLabel("text", &ad->transform(), "AD", 24);
  ui::Image* fresh = panels::MakeImage("new", &root->transform(), "badge_red", {90, 50});
  panels::RectOf(&fresh->gameObject()).Place({1, 1}, {10, 14}, {90, 50});
  panels::MakeLabel("text", &fresh->transform(), "NEW", 26);

  tile->group = group;
  tile->iconImage = icon;
  tile->gifImage = gifView;
  tile->nameText = name;
  tile->adImage = ad;
  tile->newIconImage = fresh;
  return root;
}

}  // namespace

void RegisterPromoTile() { engine::Resources::Register(AppIcon::kTemplate, engine::Prefab("AppIcon", BuildAppIcon)); }

}  // namespace content
