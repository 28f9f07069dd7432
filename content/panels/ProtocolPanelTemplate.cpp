/*
 * Builds the terms of service panel and registers that builder with UIManager under
 * UIType::PROTOCOL. The builder lays out a dimmed root and a box holding the text and buttons,
 * then gives the box, the canvas group and the close node to the ProtocolPanel component on the
 * root. Presses go straight to that component's methods, so no state is kept here.
 */
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/home/ProtocolPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

constexpr const char* kTerms =
    "Kelvora is free to play. Ads keep it free: videos you choose to watch for a reward, short "
    "breaks between levels and a banner.\n\n"
    "Your progress and settings are kept on this device only. There is no account and no "
    "sign-in.\n\n"
    "The ad services may use your device's advertising identifier; the privacy policy says what "
    "they collect. Tap Accept to agree and play.";

GameObject* BuildProtocolPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("ProtocolPanel", parent);
  auto* group = root->GetComponent<ui::CanvasGroup>();
  // Added before the buttons because their listeners capture this pointer. The buttons sit below
  // the same root as the component.
  auto* panel = root->AddComponent<ProtocolPanel>();

  const glm::vec2 size{960, 1340};
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", size);
  Transform* b = &box->transform();
  LabelAt("title", b, "Terms of Service", 78, panels::kHeadingColor, {840, 120}, {0, 560});
  // The text area reaches from 440 down to -320, and the policy button's top edge is at -325.
  // Longer terms therefore need a larger area or a smaller font.
  ui::Text* terms = LabelAt("terms", b, kTerms, 42, panels::kBodyColor, {840, 760}, {0, 60});
  terms->alignment = ui::TextAnchor::UpperLeft;
  terms->lineSpacing = 1.15f;

  ui::Button* policy = panels::MakeButton("PolicyBtn", b, "Privacy policy", {460, 110}, "button_blue");
  At(&policy->gameObject(), {0, -380});
  ui::Button* accept = panels::MakeButton("AcceptBtn", b, "Accept", {560, 160}, "button_green");
  At(&accept->gameObject(), {0, -540});
  ui::Button* close = panels::CloseCross("Closs", b, size);
  // The cross starts hidden but is still wired to onClose, and the panel can reach it through
  // Closs.
  close->gameObject().SetActive(false);

  policy->onClick.AddListener([panel] { panel->PolicyTouch(); });
  accept->onClick.AddListener([panel] { panel->AcceptTouch(); });
  close->onClick.AddListener([panel] { panel->onClose(); });

  panel->bgform = b;
  panel->canvasGroup = group;
  // On the back stack but busy: the back key can neither close the terms nor reach the home.
  panel->canBackKey = true;
  panel->isBusy = true;
  panel->Closs = &close->gameObject();
  return root;
}

}  // namespace

void RegisterProtocolPanel() { UIManager::RegisterPanel(UIType::PROTOCOL, BuildProtocolPanel); }

}  // namespace content
