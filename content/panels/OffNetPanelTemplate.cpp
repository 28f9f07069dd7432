#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/GameStrings.h"
#include "game/core/UIManager.h"
#include "game/screens/common/OffNetPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

// A dimmed screen with a box: a title, the hint, and a retry button that turns into a spinner.
GameObject* BuildOffNetPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("OffNetPanel", parent);
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<OffNetPanel>();

  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", {860, 720});
  Transform* b = &box->transform();
  ui::Text* title = panels::MakeLabel("title", b, "No connection", 72, panels::kHeadingColor, {760, 110});
  panels::RectOf(&title->gameObject()).anchoredPosition = {0, 240};
  ui::Text* hint = panels::MakeLabel("hint", b, GameStrings::checkNetworke, 50, panels::kBodyColor, {720, 160});
  panels::RectOf(&hint->gameObject()).anchoredPosition = {0, 70};

  ui::Button* ok = panels::MakeButton("Okbtn", b, "Retry", {460, 160}, "button_green");
  panels::RectOf(&ok->gameObject()).anchoredPosition = {0, -190};
  ok->onClick.AddListener([panel] { panel->OKtbn(); });

  // The spinner: a ring with a dot on its rim, so the turn shows.
  ui::Image* icon = panels::MakeImage("Icon", b, "circle", {140, 140});
  icon->color = ui::HexColor("#F2A03A");
  panels::RectOf(&icon->gameObject()).anchoredPosition = {0, -190};
  ui::Image* dot = panels::MakeImage("dot", &icon->transform(), "circle", {40, 40});
  panels::RectOf(&dot->gameObject()).anchoredPosition = {0, 52};
  icon->gameObject().SetActive(false);

  panel->bgform = b;
  panel->canvasGroup = group;
  panel->Okbtn = &ok->gameObject();
  panel->Icon = &icon->gameObject();
  panel->canBackKey = false;  // it stays until the network is back
  return root;
}

}  // namespace

void RegisterOffNetPanel() { UIManager::RegisterPanel(UIType::OFFNET, BuildOffNetPanel); }

}  // namespace content
