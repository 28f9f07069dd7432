/*
 * Builds the panel shown when a level is decided and registers it with UIManager. The win view and
 * the loss view are both created in the same box, with the loss view switched off, while the
 * booster toggles and the home button belong to the box itself and so stay visible with either.
 * Clicks go to the GameOverPanel component, which receives pointers to the views, texts and
 * buttons at the end and fills or switches them from there.
 */
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/HudArt.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/ads/AppIcon.h"
#include "game/core/UIManager.h"
#include "game/screens/level/GameOverPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

GameObject* BuildGameOverPanel(Transform* parent) {
  GameObject* root = panels::DimmedRoot("GameOverPanel", parent, ui::HexColor("#1B1030C0"));
  auto* group = root->GetComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<GameOverPanel>();

  // Raised by 170 to leave room below: the box is 1320 tall, so its lower edge is at 170 - 660 =
  // -490, and the promo tile is centred at -700.
  ui::Image* box = panels::MakeImage("bg", &root->transform(), "panel", {960, 1320});
  At(&box->gameObject(), {0, 170});
  Transform* b = &box->transform();

  // The win view: title, stars, what was left and collected, next.
  GameObject* win = panels::MakeFullScreen("WinUI", b);
  ui::Text* winTitle =
      LabelAt("title", &win->transform(), "Level complete!", 76, panels::kHeadingColor, {880, 110}, {0, 560});
  GameObject* stars = panels::MakeNode("StartOn", &win->transform(), {700, 240});
  At(stars, {0, 380});
  for (int i = 0; i < 3; ++i) {
    // The middle star is larger and sits higher. With centres at -220, 0 and 220, it reaches 115
    // to each side and the outer ones begin at 130, so a gap of 15 remains.
    const float size = i == 1 ? 230.0f : 180.0f;
    ui::Image* star = panels::MakeImage("star" + std::to_string(i), &stars->transform(), hud_art::kStar, {size, size});
    At(&star->gameObject(), {(static_cast<float>(i) - 1.0f) * 220.0f, i == 1 ? 30.0f : -10.0f});
  }
  GameObject* onlyTime = panels::MakeNode("OnlyTime", &win->transform(), {800, 90});
  At(onlyTime, {0, 190});
  LabelAt("label", &onlyTime->transform(), "Time left", 50, panels::kBodyColor, {360, 90}, {-150, 0});
  ui::Text* onlyTimeTxt =
      LabelAt("time", &onlyTime->transform(), "00:00", 62, panels::kHeadingColor, {260, 90}, {170, 0});
  // Takes the same place as OnlyTime, so only one of the two rows may be active at a time. This
  // one starts off, and the panel has pointers to both.
  GameObject* both = panels::MakeNode("TimeAndCollect", &win->transform(), {800, 90});
  At(both, {0, 190});
  LabelAt("label", &both->transform(), "Time", 46, panels::kBodyColor, {150, 90}, {-300, 0});
  ui::Text* bothTime = LabelAt("time", &both->transform(), "00:00", 58, panels::kHeadingColor, {220, 90}, {-110, 0});
  ui::Image* medal = panels::MakeImage("icon", &both->transform(), hud_art::kCollect, {84, 84});
  At(&medal->gameObject(), {120, 0});
  ui::Text* bothCollect = LabelAt("collect", &both->transform(), "X0", 58, panels::kHeadingColor, {180, 90}, {260, 0});
  both->SetActive(false);
  ui::Button* next = panels::MakeButton("NextBtn", &win->transform(), "Next level", {560, 160}, "button_green");
  At(&next->gameObject(), {0, -400});

  // The loss view.
  GameObject* lose = panels::MakeFullScreen("FalseUI", b);
  // Title and main button sit at the same positions as in the win view, so the layout does not
  // jump between the two results.
  ui::Text* loseTitle =
      LabelAt("title", &lose->transform(), "Level failed", 76, panels::kHeadingColor, {880, 110}, {0, 560});
  ui::Image* sad = panels::MakeArtImage("face", &lose->transform(), "panel_sad_face", "1f625.webp", {210, 210},
                                        ui::HexColor("#F7C948"));
  At(&sad->gameObject(), {0, 390});
  // Left empty here; the panel gets it as FalseReason.
  ui::Text* loseReason = LabelAt("hint", &lose->transform(), "", 50, panels::kBodyColor, {880, 140}, {0, 200});
  ui::Button* retry = panels::MakeButton("RetryBtn", &lose->transform(), "Try again", {560, 160}, "button_green");
  At(&retry->gameObject(), {0, -400});
  // Both views fill the same box, so exactly one is left active.
  lose->SetActive(false);

  // Boosters for the next start, in both views.
  LabelAt("boostersTitle", b, "Boosters for the next level", 44, panels::kBodyColor, {860, 70}, {0, 60});
  GameObject* clock = panels::BoosterToggle("Gird_Clock_Btn", b, hud_art::kPropTime, "Level 18", {-270, -120});
  GameObject* grid8 = panels::BoosterToggle("Gird_Grid8_Btn", b, hud_art::kPropSlot, "", {0, -120});
  GameObject* light = panels::BoosterToggle("Gird_Light_Btn", b, hud_art::kPropLight, "Level 10", {270, -120});
  // The numbers tell the panel which booster was clicked: 0 is the clock and 2 the light. Index 1,
  // the middle toggle's place in the row, has no handler here, so the numbers must not be closed
  // up.
  clock->GetComponent<ui::Button>()->onClick.AddListener([panel] { panel->ClickGird_Btn(0); });
  light->GetComponent<ui::Button>()->onClick.AddListener([panel] { panel->ClickGird_Btn(2); });
  // The extra slot is chosen on the home screen's start only: shown, not usable here.
  grid8->GetComponent<ui::Button>()->interactable = false;
  // "lock/add" is a path inside the tree that BoosterToggle makes, so its node names and this text
  // must change together.
  grid8->transform().Find("lock/add")->gameObject().SetActive(false);

  ui::Button* home = panels::MakeButton("HomeBtn", b, "Home", {300, 110}, "button_grey");
  At(&home->gameObject(), {0, -575});

  // Next and retry call the same method. Any difference between going on and trying again
  // therefore has to come from the panel's own state, not from the button.
  next->onClick.AddListener([panel] { panel->AgainGame_Model2(); });
  retry->onClick.AddListener([panel] { panel->AgainGame_Model2(); });
  home->onClick.AddListener([panel] { panel->ClossBtn(); });

  // One of the maker's other games under the box.
  if (const engine::Prefab* tile = engine::Resources::LoadPrefab(AppIcon::kTemplate))
    if (GameObject* promo = engine::Instantiate(*tile, &root->transform())) At(promo, {0, -700});

  // The component finds its parts only through these pointers, so a widget replaced above has to
  // be assigned here again.
  panel->bgform = b;
  panel->canvasGroup = group;
  panel->canBackKey = false;  // a decided level leaves through the buttons
  panel->WinUI = win;
  panel->FalseUI = lose;
  panel->TimeAndCollect = both;
  panel->OnlyTime = onlyTime;
  panel->Win_TimeAndCollect_Time_txt = bothTime;
  panel->Win_TimeAndCollect_Collect_txt = bothCollect;
  panel->Win_Time_txt = onlyTimeTxt;
  panel->StartOn = stars;
  // The toggles are handed over as whole objects, the buttons below as Button components.
  panel->Gird_Clock_Btn = clock;
  panel->Gird_Grid8_Btn = grid8;
  panel->Gird_Light_Btn = light;
  panel->WinTitle = winTitle;
  panel->FalseTitle = loseTitle;
  panel->FalseReason = loseReason;
  panel->NextBtn = next;
  panel->RetryBtn = retry;
  panel->HomeBtn = home;
  return root;
}

}  // namespace

// Has to run before the panel is first asked for, since this call ties GAMEOVER to its builder.
void RegisterGameOverPanel() { UIManager::RegisterPanel(UIType::GAMEOVER, BuildGameOverPanel); }

}  // namespace content
