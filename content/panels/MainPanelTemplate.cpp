#include <string>

#include "content/panels/HomeArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/HudArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/core/UIManager.h"
#include "game/screens/home/MainPanel.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

using panels::At;
using panels::LabelAt;

// Layout in reference units (1080 x 1920), from the screen's centre.
constexpr float kTopBarY = 860;
const glm::vec4 kPillColor = ui::HexColor("#FFF6E8F2");

ui::Image* Pill(const char* name, Transform* parent, glm::vec2 size, glm::vec2 position) {
  ui::Image* pill = panels::MakeImage(name, parent, "round_rect", size);
  pill->color = kPillColor;
  At(&pill->gameObject(), position);
  return pill;
}

// A bar: a background with a fill image of `fillSprite` over it (the fill is returned).
ui::Image* Bar(const char* name, Transform* parent, glm::vec2 size, glm::vec2 position, const char* fillSprite) {
  ui::Image* back = panels::MakeImage(name, parent, "bar_bg", size);
  At(&back->gameObject(), position);
  ui::Image* fill = panels::MakeImage("fill", &back->transform(), fillSprite, size - glm::vec2(12, 12));
  fill->type = ui::ImageType::Filled;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  return fill;
}

ui::Text* Shadowed(ui::Text* text) {
  text->shadowColor = ui::HexColor("#00000066");
  text->shadowOffset = {0, -4};
  return text;
}

// Coins on the left; hearts on the right: the count on a heart, the countdown or "Full", the
// add-heart button, and the infinite mark with its own countdown over the countdown.
void BuildTopBar(MainPanel* panel, Transform* root) {
  ui::Image* purse = Pill("Coins", root, {320, 110}, {-330, kTopBarY});
  ui::Image* coin = panels::MakeImage("icon", &purse->transform(), hud_art::kCoin, {96, 96});
  At(&coin->gameObject(), {-120, 0});
  panel->coin_txt = LabelAt("coin_txt", &purse->transform(), "0", 56, panels::kHeadingColor, {200, 90}, {40, 0});

  ui::Image* hearts = Pill("Hearts", root, {440, 110}, {280, kTopBarY});
  Transform* h = &hearts->transform();
  ui::Image* heart = panels::MakeArtImage("heart", h, "panel_heart", "2764-fe0f.webp", {130, 130}, ui::HexColor("#F2453D"));
  At(&heart->gameObject(), {-175, 4});
  panel->HPText = Shadowed(panels::MakeLabel("HPText", &heart->transform(), "5", 56));
  panel->CountDownText = LabelAt("CountDownText", h, "Full", 50, panels::kHeadingColor, {200, 90}, {-5, 0});

  ui::Button* add = panels::MakeButton("addicon", h, "+", {96, 96}, "button_green");
  At(&add->gameObject(), {162, 0});
  add->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->fontSize = 64;
  add->onClick.AddListener([panel] { panel->HpShopPanelBtn(); });
  panel->addicon = add->gameObject().GetComponent<ui::Image>();
  panel->HeartButton = add;
  panel->CanAddheartImg = "button_green";
  panel->NoCanAddheartImg = "button_grey";

  ui::Image* infinite = panels::MakeImage("InfiniteObj", h, "round_rect", {230, 96});
  infinite->color = ui::HexColor("#FFE3EC");
  At(&infinite->gameObject(), {0, 0});
  ui::Image* mark = panels::MakeArtImage("icon", &infinite->transform(), "home_infinite", "267e-fe0f.webp", {70, 70},
                                         ui::HexColor("#E5487A"));
  At(&mark->gameObject(), {-75, 0});
  panel->CountDownInfiniteText =
      LabelAt("CountDownInfiniteText", &infinite->transform(), "00:00", 46, ui::HexColor("#C2185B"), {150, 80}, {35, 0});
  infinite->gameObject().SetActive(false);
  panel->InfiniteObj = &infinite->gameObject();
}

// The game's name over a row of faces that take turns at a bounce.
void BuildTitle(MainPanel* panel, Transform* root) {
  ui::Text* title = Shadowed(LabelAt("Title", root, "Kelvora", 170, glm::vec4(1.0f), {1000, 220}, {0, 560}));
  title->shadowOffset = {0, -8};
  LabelAt("Tagline", root, "Tap. Match three. Clear the stacks!", 46, ui::HexColor("#FFFFFFE6"), {1000, 80}, {0, 430});
  struct Face {
    const char* sprite;
    const char* file;
    const char* colour;
  };
  const Face faces[] = {{"home_face_0", "1f600.webp", "#F7C948"}, {"home_face_1", "1f60d.webp", "#F7C948"},
                        {"home_face_2", "1f929.webp", "#F7C948"}, {"home_face_3", "1f60e.webp", "#F7C948"},
                        {"home_face_4", "1f973.webp", "#F7C948"}};
  for (int i = 0; i < 5; ++i) {
    const float size = i == 2 ? 220.0f : 170.0f;
    ui::Image* face = panels::MakeArtImage("face" + std::to_string(i), root, faces[i].sprite, faces[i].file,
                                           {size, size}, ui::HexColor(faces[i].colour));
    At(&face->gameObject(), {(static_cast<float>(i) - 2.0f) * 200.0f, i == 2 ? 200.0f : 170.0f});
    face->raycastTarget = false;
    panel->BoxObjsAnim.emplace_back(&face->transform());
  }
}

// Daily reward, star chest and collection track: in place, hidden until their screens come.
void BuildLaterFeatures(MainPanel* panel, Transform* root) {
  ui::Button* daily = panels::MakeButton("DayRewardBtn", root, "", {170, 170}, "button_blue");
  At(&daily->gameObject(), {-420, 640});
  panels::MakeArtImage("icon", &daily->transform(), "home_gift", "1f381.webp", {120, 120}, ui::HexColor("#E5487A"));
  LabelAt("DayTimetext", &daily->transform(), "00:00", 36, glm::vec4(1.0f), {170, 50}, {0, -100});

  ui::Button* star = panels::MakeButton("StarBox", root, "", {170, 170}, "button_orange");
  At(&star->gameObject(), {420, 640});
  panels::MakeImage("icon", &star->transform(), hud_art::kStar, {120, 120});
  LabelAt("StarBox_Pro_Txt", &star->transform(), "0/20", 36, glm::vec4(1.0f), {170, 50}, {0, -100});

  ui::Image* track = Pill("CollectTrack", root, {760, 120}, {0, -180});
  Bar("Value", &track->transform(), {520, 44}, {20, 0}, "bar_fill");
  ui::Image* trophy = panels::MakeArtImage("L_icon", &track->transform(), "home_trophy", "1f3c6.webp", {100, 100},
                                           ui::HexColor("#F7B731"));
  At(&trophy->gameObject(), {-320, 0});
  for (GameObject* later : {&daily->gameObject(), &star->gameObject(), &track->gameObject()}) {
    later->SetActive(false);
    panel->LaterFeatures.emplace_back(later);
  }
}

// The level chest's progress and the big play button.
void BuildPlayArea(MainPanel* panel, Transform* root) {
  ui::Image* chest = Pill("LevelBox", root, {640, 130}, {0, -390});
  ui::Image* gift = panels::MakeArtImage("icon", &chest->transform(), "home_gift", "1f381.webp", {120, 120},
                                         ui::HexColor("#E5487A"));
  At(&gift->gameObject(), {-245, 6});
  gift->raycastTarget = false;
  panel->BoxObjsAnim.emplace_back(&gift->transform());
  panel->LevelBox_Pro = Bar("LevelBox_Pro", &chest->transform(), {340, 46}, {10, -18}, "bar_fill_gold");
  LabelAt("label", &chest->transform(), "Level chest", 36, panels::kBodyColor, {340, 50}, {10, 34});
  panel->LevelBoxTxt = LabelAt("LevelBoxTxt", &chest->transform(), "0/7", 44, panels::kHeadingColor, {110, 80}, {250, 0});

  ui::Button* play = panels::MakeButton("Mode2Btn", root, "Level 1", {660, 210}, "button_green");
  At(&play->gameObject(), {0, -620});
  play->onClick.AddListener([panel] { panel->Mode2_StartGame(); });
  panel->LevelButton = play;
  panel->StartBtnLeveltxt = play->transform().Find("Text")->gameObject().GetComponent<ui::Text>();
  // The other mode: the same level as a heap, through the same start dialog.
  ui::Button* heap = panels::MakeButton("Mode1Btn", root, "Heap", {520, 150}, "button_blue");
  At(&heap->gameObject(), {0, -830});
  heap->onClick.AddListener([panel] { panel->Mode1_StartGame(); });
  panel->HeapButton = heap;
}

// The win-streak display: the locked look below level 20; from there the bar with its three
// steps, the current one marked, and a button for the explanation.
GameObject* BuildStreak(MainPanel* panel, Transform* box) {
  GameObject* rush = panels::MakeNode("Rushobj", box, {800, 270});
  At(rush, {0, -170});
  ui::Image* unlock = panels::MakeImage("unlock", &rush->transform(), "round_rect", {800, 270});
  unlock->color = ui::HexColor("#D9D2E3");
  ui::Image* padlock = panels::MakeImage("icon", &unlock->transform(), hud_art::kLock, {100, 100});
  At(&padlock->gameObject(), {-300, 0});
  LabelAt("txt", &unlock->transform(), "Win streak\nopens at Level 20", 44, panels::kBodyColor, {560, 200}, {60, 0});

  ui::Image* lock = panels::MakeImage("lock", &rush->transform(), "round_rect", {800, 270});
  lock->color = ui::HexColor("#FBE7CF");
  Transform* l = &lock->transform();
  ui::Image* fire = panels::MakeArtImage("icon", l, "home_fire", "1f525.webp", {90, 90}, ui::HexColor("#FF7A1A"));
  At(&fire->gameObject(), {-300, 78});
  LabelAt("title", l, "Win streak", 50, panels::kHeadingColor, {420, 80}, {-40, 78});
  ui::Button* info = panels::MakeButton("RoyalBtn", l, "?", {84, 84}, "button_blue");
  At(&info->gameObject(), {320, 78});
  info->onClick.AddListener([panel] { panel->ShowRoyalPanel_Model2(); });
  panel->RoyalButton = info;
  panel->royalfill = Bar("royalfill", l, {600, 50}, {0, -10}, "bar_fill_gold");

  // Step markers under the bar; `select` marks the step reached.
  GameObject* steps = panels::MakeNode("steps", l, {600, 80});
  At(steps, {0, -85});
  GameObject* select = panels::MakeNode("select", l, {600, 80});
  At(select, {0, -85});
  for (int i = 1; i <= MainPanel::kMaxStreak; ++i) {
    const float x = -300.0f + 200.0f * static_cast<float>(i);
    LabelAt(std::to_string(i), &steps->transform(), "x" + std::to_string(i), 38, panels::kBodyColor, {120, 60}, {x - 10, 0});
    ui::Image* mark = panels::MakeImage(std::to_string(i), &select->transform(), "button_orange", {130, 64});
    At(&mark->gameObject(), {x - 10, 0});
    panels::MakeLabel("txt", &mark->transform(), "x" + std::to_string(i), 38);
    mark->gameObject().SetActive(false);
  }
  lock->gameObject().SetActive(false);
  panel->select = select;
  return rush;
}

// The explanation of the streak, over the dialog.
GameObject* BuildRoyalPanel(MainPanel* panel, Transform* dialog) {
  GameObject* popup = panels::MakeFullScreen("royalpanel", dialog);
  popup->AddComponent<ui::Image>()->color = ui::HexColor("#1B103066");
  ui::Image* box = panels::MakeImage("box", &popup->transform(), "panel", {840, 720});
  Transform* b = &box->transform();
  LabelAt("title", b, "Win streak", 70, panels::kHeadingColor, {740, 100}, {0, 250});
  LabelAt("txt", b,
          "Win levels in a row to fill the streak. Each step gives one free Extra time and one free Lightning "
          "at the start of your next level. Losing a level ends the streak.",
          42, panels::kBodyColor, {740, 320}, {0, 30});
  ui::Button* ok = panels::MakeButton("OkBtn", b, "Got it", {360, 130}, "button_green");
  At(&ok->gameObject(), {0, -250});
  ok->onClick.AddListener([panel] { panel->ClossRoyalPanel_Model2(); });
  panel->RoyalCloseButton = ok;
  popup->SetActive(false);
  return popup;
}

// The start dialog: the level, the two booster toggles, the streak, play and close.
void BuildStartDialog(MainPanel* panel, Transform* root) {
  GameObject* dialog = panels::DimmedRoot("StartPanel", root);
  const glm::vec2 size{920, 1220};
  ui::Image* box = panels::MakeImage("box", &dialog->transform(), "panel", size);
  At(&box->gameObject(), {0, 20});
  Transform* b = &box->transform();
  panel->StartPanelLeveltxt = LabelAt("StartPanelLeveltxt", b, "Level 1", 96, panels::kHeadingColor, {760, 130}, {0, 500});
  LabelAt("hint", b, "Pick boosters for this level", 46, panels::kBodyColor, {800, 70}, {0, 385});

  GameObject* clock = panels::BoosterToggle("Gird_Clock_Btn", b, hud_art::kPropTime, "Level 18", {-170, 190});
  GameObject* light = panels::BoosterToggle("Gird_Light_Btn", b, hud_art::kPropLight, "Level 10", {170, 190});
  LabelAt("clockName", b, "Extra time", 40, panels::kBodyColor, {300, 60}, {-170, 40});
  LabelAt("lightName", b, "Lightning", 40, panels::kBodyColor, {300, 60}, {170, 40});
  panel->Gird_Clock_Btn = clock;
  panel->Gird_Light_Btn = light;
  panel->ClockButton = clock->GetComponent<ui::Button>();
  panel->LightButton = light->GetComponent<ui::Button>();
  panel->ClockButton->onClick.AddListener([panel] { panel->ClickGird_Btn(0); });
  panel->LightButton->onClick.AddListener([panel] { panel->ClickGird_Btn(2); });

  panel->Rushobj = BuildStreak(panel, b);

  ui::Button* play = panels::MakeButton("PlayBtn", b, "Play", {560, 170}, "button_green");
  At(&play->gameObject(), {0, -455});
  play->onClick.AddListener([panel] { panel->StartPanelbtn_Model2(); });
  panel->StartPanelPlayButton = play;
  ui::Button* close = panels::CloseCross("ClossBtn", b, size);
  close->onClick.AddListener([panel] { panel->ClossStartPanel_Model2(); });
  panel->StartPanelCloseButton = close;

  panel->royalpanel = BuildRoyalPanel(panel, &dialog->transform());
  dialog->SetActive(false);
  panel->StartPanel = dialog;
}

GameObject* BuildMainPanel(Transform* parent) {
  home_art::AddHomeSprites();
  GameObject* root = panels::MakeFullScreen("MainPanel", parent);
  auto* group = root->AddComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<MainPanel>();
  // The background fills the screen and holds every touch, so nothing reaches the board below.
  ui::Image* bg = panels::MakeImage("BGMask", &root->transform(), home_art::kBackgrounds[0], {1080, 1920});
  panels::RectOf(&bg->gameObject()).Stretch();
  panel->BGMask = bg;
  panel->BgSprite.assign(home_art::kBackgrounds.begin(), home_art::kBackgrounds.end());

  Transform* r = &root->transform();
  BuildTopBar(panel, r);
  BuildTitle(panel, r);
  BuildLaterFeatures(panel, r);
  BuildPlayArea(panel, r);
  BuildStartDialog(panel, r);

  panel->canvasGroup = group;
  panel->canBackKey = false;  // the home is the bottom of every way back
  return root;
}

}  // namespace

void RegisterMainPanel() { UIManager::RegisterPanel(UIType::MAIN, BuildMainPanel); }

}  // namespace content
