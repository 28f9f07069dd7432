#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/TipPanel.h"
#include "game/core/UIManager.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

// Full-screen root (the toast's group), an invisible touch blocker, and a dark rounded box a
// little above the middle that hugs its white text.
GameObject* BuildTipPanel(Transform* parent) {
  GameObject* root = panels::MakeFullScreen("TipPanel", parent);
  auto* group = root->AddComponent<ui::CanvasGroup>();
  auto* tip = root->AddComponent<TipPanel>();

  GameObject* blocker = panels::MakeFullScreen("touchbg", &root->transform());
  auto* veil = blocker->AddComponent<ui::Image>();
  veil->color = glm::vec4(0.0f);  // catches the pointer, shows nothing
  blocker->SetActive(false);

  ui::Image* box = panels::MakeImage("bg", &root->transform(), "toast", {tip->textSizeMinWidth, 120});
  panels::RectOf(&box->gameObject()).anchoredPosition = {0, 160};
  ui::Text* label =
      panels::MakeLabel("tipText", &box->transform(), "", 46, glm::vec4(1.0f), {tip->textSizeMinWidth, 60});
  label->shadowColor = ui::HexColor("#00000066");
  label->shadowOffset = {0, -3};
  label->lineSpacing = 1.1f;

  tip->bgform = &box->transform();
  tip->canvasGroup = group;
  tip->canvas = group;
  tip->tipText = label;
  tip->touchbg = blocker;
  tip->canBackKey = false;
  return root;
}

}  // namespace

void RegisterTipPanel() { UIManager::RegisterPanel(UIType::TIP, BuildTipPanel); }

}  // namespace content
