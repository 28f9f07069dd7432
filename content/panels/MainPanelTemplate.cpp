/*
 * Builds the whole home screen as one tree of UI nodes around a MainPanel component.
 * BuildMainPanel makes the root and the component, then passes both to one builder per area; each
 * builder creates its nodes, stores the ones the panel needs in its fields and wires the buttons
 * to its methods. The order of these calls matters: later siblings lie over earlier ones, and some
 * builders rely on sprites or list entries set up by those before them. Popups and overlays are
 * built hidden, ready for the panel to show. The texts and amounts set here are starting values.
 */
#include <string>

#include "content/panels/HomeArt.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/panels/RewardArt.h"
#include "content/scenes/HudArt.h"
#include "engine/tween/Tweens.h"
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
// The last two digits are alpha: F2 is 242 of 255, about 95 percent, so a little of the background
// shows through.
const glm::vec4 kPillColor = ui::HexColor("#FFF6E8F2");

// Makes a tinted rounded plate and returns its image, so that callers can hang the contents on its
// transform and place them from the plate's own centre.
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
  // The fill is 12 units smaller each way, which leaves a rim of 6 around it: a {340, 46} bar gets
  // a {328, 34} fill.
  ui::Image* fill = panels::MakeImage("fill", &back->transform(), fillSprite, size - glm::vec2(12, 12));
  // A Filled image shows the share given by fillAmount, so progress is set as 0 to 1 and the size
  // stays as it is. It starts empty.
  fill->type = ui::ImageType::Filled;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  return fill;
}

// Changes the label in place and returns the same pointer, so it can wrap the call that makes the
// label. A caller can still override the offset afterwards, as the title does.
ui::Text* Shadowed(ui::Text* text) {
  text->shadowColor = ui::HexColor("#00000066");
  text->shadowOffset = {0, -4};
  return text;
}

// Coins on the left; hearts on the right: the count on a heart, the countdown or "Full", the
// add-heart button, and the infinite mark with its own countdown over the countdown.
void BuildTopBar(MainPanel* panel, Transform* root) {
  // The purse spans x from -490 to -170 and the hearts plate from 60 to 500, both inside the
  // reference half-width of 540.
  ui::Image* purse = Pill("Coins", root, {320, 110}, {-330, kTopBarY});
  ui::Image* coin = panels::MakeImage("icon", &purse->transform(), hud_art::kCoin, {96, 96});
  At(&coin->gameObject(), {-120, 0});
  panel->coin_txt = LabelAt("coin_txt", &purse->transform(), "0", 56, panels::kHeadingColor, {200, 90}, {40, 0});

  ui::Image* hearts = Pill("Hearts", root, {440, 110}, {280, kTopBarY});
  Transform* h = &hearts->transform();
  ui::Image* heart =
      panels::MakeArtImage("heart", h, "panel_heart", "2764-fe0f.webp", {130, 130}, ui::HexColor("#F2453D"));
  At(&heart->gameObject(), {-175, 4});
  // The count hangs on the heart, not on the plate, so it follows the heart if that is moved or
  // scaled.
  panel->HPText = Shadowed(panels::MakeLabel("HPText", &heart->transform(), "5", 56));
  panel->CountDownText = LabelAt("CountDownText", h, "Full", 50, panels::kHeadingColor, {200, 90}, {-5, 0});

  ui::Button* add = panels::MakeButton("addicon", h, "+", {96, 96}, "button_green");
  At(&add->gameObject(), {162, 0});
  // Relies on MakeButton naming its label "Text"; if that name changed, Find would have nothing to
  // return here.
  add->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->fontSize = 64;
  add->onClick.AddListener([panel] { panel->HpShopPanelBtn(); });
  // The panel gets the button's own image together with two sprite names, one for when a heart can
  // be added and one for when it can't. The button is built with the first.
  panel->addicon = add->gameObject().GetComponent<ui::Image>();
  panel->HeartButton = add;
  panel->CanAddheartImg = "button_green";
  panel->NoCanAddheartImg = "button_grey";

  // Made after CountDownText so that it lies over it: this plate covers x from -115 to 115, the
  // label from -105 to 95. The plus button starts at 114, so a wider plate would run into it.
  ui::Image* infinite = panels::MakeImage("InfiniteObj", h, "round_rect", {230, 96});
  infinite->color = ui::HexColor("#FFE3EC");
  At(&infinite->gameObject(), {0, 0});
  ui::Image* mark = panels::MakeArtImage("icon", &infinite->transform(), "home_infinite", "267e-fe0f.webp", {70, 70},
                                         ui::HexColor("#E5487A"));
  At(&mark->gameObject(), {-75, 0});
  panel->CountDownInfiniteText = LabelAt("CountDownInfiniteText", &infinite->transform(), "00:00", 46,
                                         ui::HexColor("#C2185B"), {150, 80}, {35, 0});
  // Hidden along with its mark and countdown, since they are its children; the panel switches the
  // single node.
  infinite->gameObject().SetActive(false);
  panel->InfiniteObj = &infinite->gameObject();
}

// The game's name over a row of faces that take turns at a bounce.
void BuildTitle(MainPanel* panel, Transform* root) {
  ui::Text* title = Shadowed(LabelAt("Title", root, "Kelvora", 170, glm::vec4(1.0f), {1000, 220}, {0, 560}));
  // Shadowed has just set -4, so this has to come after it; the much larger title gets twice the
  // drop.
  title->shadowOffset = {0, -8};
  LabelAt("Tagline", root, "Tap. Match three. Clear the stacks!", 46, ui::HexColor("#FFFFFFE6"), {1000, 80}, {0, 430});
  struct Face {
    const char* sprite;
    const char* file;
    const char* colour;
  };
  // The loop below counts to 5 by itself, so a face added or removed here means changing that
  // bound and the centring too.
  const Face faces[] = {{"home_face_0", "1f600.webp", "#F7C948"},
                        {"home_face_1", "1f60d.webp", "#F7C948"},
                        {"home_face_2", "1f929.webp", "#F7C948"},
                        {"home_face_3", "1f60e.webp", "#F7C948"},
                        {"home_face_4", "1f973.webp", "#F7C948"}};
  for (int i = 0; i < 5; ++i) {
    // The middle face is larger and sits 30 units higher. The others spread around it in steps of
    // 200: face 0 lands at (0 - 2) * 200 = -400 and face 4 at 400.
    const float size = i == 2 ? 220.0f : 170.0f;
    ui::Image* face = panels::MakeArtImage("face" + std::to_string(i), root, faces[i].sprite, faces[i].file,
                                           {size, size}, ui::HexColor(faces[i].colour));
    At(&face->gameObject(), {(static_cast<float>(i) - 2.0f) * 200.0f, i == 2 ? 200.0f : 170.0f});
    face->raycastTarget = false;
    // The list keeps the order of adding: faces 0 to 4 come first, and the gift from BuildPlayArea
    // follows at index 5.
    panel->BoxObjsAnim.emplace_back(&face->transform());
  }
}

// The daily chest: a glow behind the button and a "claim" mark while today's chest waits, the
// time left until midnight under it.
void BuildDayReward(MainPanel* panel, Transform* root) {
  // BuildCornerButtons, BuildStarChest and InfoPopup also use reward_art names but don't make this
  // call, so this builder has to run before them.
  reward_art::AddRewardSprites();
  // The glow is a sibling made before the button, so it lies behind it and its spin doesn't turn
  // the button. At 230 against 150 units it shows 40 beyond each side.
  ui::Image* glow = panels::MakeImage("DayReward_Guangxiao", root, hud_art::kRing, {230, 230});
  glow->color = ui::HexColor("#FFE08AE6");
  glow->raycastTarget = false;
  At(&glow->gameObject(), {-445, 650});
  ui::Button* daily = panels::MakeButton("DayRewardBtn", root, "", {150, 150}, "button_blue");
  At(&daily->gameObject(), {-445, 650});
  daily->onClick.AddListener([panel] { panel->DayRewardBtn(); });
  ui::Image* chest = panels::MakeImage("icon", &daily->transform(), reward_art::kChest, {115, 115});
  chest->raycastTarget = false;
  ui::Image* time = panels::MakeImage("time", &daily->transform(), "round_rect", {170, 56});
  time->color = ui::HexColor("#3B2A6BD9");
  At(&time->gameObject(), {0, -100});
  // This label starts as "00:00" and is handed to the panel, which owns the text from then on.
  panel->DayTimetext = panels::MakeLabel("DayTimetext", &time->transform(), "00:00", 38);
  ui::Image* claim = panels::MakeImage("DayReward_Claim", &daily->transform(), "badge_red", {150, 64});
  At(&claim->gameObject(), {40, 80});
  panels::MakeLabel("txt", &claim->transform(), "Claim!", 34);
  claim->raycastTarget = false;
  panel->DayRewardButton = daily;
  // The mark and the glow are stored as objects so that each can be switched as a whole, the mark
  // together with its label.
  panel->DayReward_Claim = &claim->gameObject();
  panel->DayReward_Guangxiao = &glow->gameObject();
  // One full turn takes 8 seconds, or 45 degrees a second. FastBeyond360 keeps the whole turn
  // instead of taking the shortest way, which would be no turn at all; linear easing avoids a
  // slowdown at each join, and -1 repeats without end.
  engine::Tweens::RotateLocal(glow->transform(), {0, 0, -360}, 8.0f, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1);
}

// The settings and the rating prompt, in the bottom corners.
void BuildCornerButtons(MainPanel* panel, Transform* root) {
  // Both corner buttons have an empty label and carry a picture instead. Their inner edges are at
  // -375 and 375, which leaves 45 units to the 660-wide play button between them.
  ui::Button* settings = panels::MakeButton("SettingBtn", root, "", {130, 130}, "button_blue");
  At(&settings->gameObject(), {-440, -650});
  panels::MakeArtImage("icon", &settings->transform(), "home_gear", "2699-fe0f.webp", {90, 90}, ui::HexColor("#9AA5B1"))
      ->raycastTarget = false;
  settings->onClick.AddListener([panel] { panel->SettingBtn(); });
  panel->SettingButton = settings;
  ui::Button* rate = panels::MakeButton("RateBtn", root, "", {130, 130}, "button_orange");
  At(&rate->gameObject(), {440, -650});
  panels::MakeImage("icon", &rate->transform(), reward_art::kStarFull, {90, 90})->raycastTarget = false;
  // The rating button goes to HpShopFreeBtn; the method's name gives no hint of that, so keep this
  // caller in mind when changing it.
  rate->onClick.AddListener([panel] { panel->HpShopFreeBtn(); });
  panel->RateButton = rate;
}

// The star chest: a button with its bar and "n/20", the burst of stars just won over it, and its
// info popup.
void BuildStarChest(MainPanel* panel, Transform* root) {
  ui::Button* star = panels::MakeButton("StarBox", root, "", {150, 150}, "button_orange");
  At(&star->gameObject(), {445, 650});
  panels::MakeImage("icon", &star->transform(), reward_art::kChest, {110, 110})->raycastTarget = false;
  panel->StarBox_Pro = Bar("StarBox_Pro", &star->transform(), {180, 44}, {0, -102}, "bar_fill_gold");
  // Same position as the bar but made after it, so the count is drawn over the fill.
  panel->StarBox_Pro_Txt =
      Shadowed(LabelAt("StarBox_Pro_Txt", &star->transform(), "0/20", 34, glm::vec4(1.0f), {180, 50}, {0, -102}));
  ui::Image* mark = panels::MakeImage("star", &star->transform(), hud_art::kStar, {70, 70});
  At(&mark->gameObject(), {-70, 70});
  mark->raycastTarget = false;
  star->onClick.AddListener([panel] { panel->ShowStarPanelBox(); });
  panel->StarBoxButton = star;

  // Hangs on the root and not on the chest button, so its position is in screen units from the
  // centre and it can be shown apart from the button.
  ui::Image* burst = panels::MakeImage("ef_star", root, hud_art::kStar, {200, 200});
  At(&burst->gameObject(), {400, 460});
  burst->raycastTarget = false;
  panel->ef_star_Txt =
      Shadowed(LabelAt("ef_star_Txt", &burst->transform(), "+3", 72, glm::vec4(1.0f), {200, 100}, {0, -10}));
  // Hiding the star hides its "+3" label too, as that is a child.
  burst->gameObject().SetActive(false);
  panel->ef_star = &burst->gameObject();
}

// The collection track: the trophy the items fly to, the bar with "n/size", and the reward of the
// stage at its end (on the home itself, so it can jump to the middle).
void BuildCollectTrack(MainPanel* panel, Transform* root) {
  // Shared by the plate and the reward icon, which have different parents; moving the track here
  // moves both.
  constexpr glm::vec2 kTrack{0, -180};
  ui::Image* track = Pill("CollectTrack", root, {760, 130}, kTrack);
  // The bar sits below the plate's centre line and the count above it, between the trophy on the
  // left and the reward on the right.
  panel->Value = Bar("Value", &track->transform(), {440, 46}, {-10, -16}, "bar_fill");
  panel->valuetxt = LabelAt("valuetxt", &track->transform(), "0/5", 36, panels::kHeadingColor, {200, 50}, {-10, 30});
  ui::Image* trophy = panels::MakeArtImage("L_icon", &track->transform(), "home_trophy", "1f3c6.webp", {100, 100},
                                           ui::HexColor("#F7B731"));
  At(&trophy->gameObject(), {-310, 0});
  trophy->raycastTarget = false;
  panel->L_icon = trophy;

  // The reward's resting place, in the root's coordinates: {0, -180} + {300, 12} = {300, -168}. It
  // is stored so that the panel can bring the icon back after moving it.
  panel->R_icon_Pos = kTrack + glm::vec2(300, 12);
  ui::Image* reward = panels::MakeImage("R_icon", root, "game_ui_prop_coin", {86, 86});
  At(&reward->gameObject(), panel->R_icon_Pos);
  reward->raycastTarget = false;
  panel->R_Numtxt = LabelAt("R_Numtxt", &reward->transform(), "x50", 32, panels::kHeadingColor, {140, 44}, {0, -40});
  panel->R_icon = reward;
  // The middle position, in the same root coordinates as R_icon_Pos, so the icon can go from one
  // to the other without converting.
  panel->Center_icon_Pos = {0, 150};

  ui::Image* badge = panels::MakeImage("Center_icon", root, "badge_red", {110, 60});
  badge->raycastTarget = false;
  panels::MakeLabel("txt", &badge->transform(), "+1", 40);
  // The "+1" badge waits hidden, and switching this one node also switches its label.
  badge->gameObject().SetActive(false);
  panel->Center_icon = &badge->gameObject();
}

// The shade over the home while a completed stage shows its reward; a tap on it goes on.
void BuildTapTouch(MainPanel* panel, Transform* root) {
  GameObject* overlay = panels::MakeFullScreen("TapTouchPanel", root);
  // With alpha 00 the shade can't be seen at first, yet it gives the button a surface as large as
  // the screen to take the tap.
  auto* shade = overlay->AddComponent<ui::Image>();
  shade->color = ui::HexColor("#1B103000");
  auto* tap = overlay->AddComponent<ui::Button>();
  tap->onClick.AddListener([panel] { panel->TapTouch(); });
  LabelAt("title", &overlay->transform(), "Collection complete!", 80, ui::HexColor("#FFE08A"), {1000, 120}, {0, 420});
  ui::Text* hint =
      LabelAt("Tap_To_Con", &overlay->transform(), "Tap to continue", 60, glm::vec4(1.0f), {900, 100}, {0, -200});
  overlay->SetActive(false);
  panel->TapTouchPanel = overlay;
  // The hint is stored on its own, apart from the overlay, so the panel can show or hide it while
  // the shade stays up.
  panel->Tap_To_Con = &hint->gameObject();
  panel->TapTouchButton = tap;
}

// A small info popup over the home: a title, a line, and a close on any tap.
GameObject* InfoPopup(const char* name, Transform* root, const char* title, ui::Text*& line, ui::Button*& close) {
  GameObject* popup = panels::DimmedRoot(name, root, ui::HexColor("#1B103080"));
  // The button sits on the full-screen root, which is what makes a tap anywhere close the popup.
  // It is returned unwired through `close`; the caller adds the listener that fits its popup.
  close = popup->AddComponent<ui::Button>();
  ui::Image* box = panels::MakeImage("box", &popup->transform(), "panel", {760, 520});
  Transform* b = &box->transform();
  panels::MakeImage("icon", b, reward_art::kChest, {170, 170});
  At(&b->Find("icon")->gameObject(), {0, 150});
  LabelAt("title", b, title, 64, panels::kHeadingColor, {700, 90}, {0, 20});
  // The text is left empty and returned through `line`, because the two callers use it
  // differently: one for a fixed sentence, the other for progress.
  line = LabelAt("txt", b, "", 46, panels::kBodyColor, {700, 80}, {0, -80});
  LabelAt("hint", b, "Tap to close", 34, panels::kBodyColor, {700, 60}, {0, -190});
  popup->SetActive(false);
  return popup;
}

// Makes the two chest popups from the same InfoPopup base. The star popup gets a bar and a count
// of its own, which takes over the place of the line; the level popup keeps the plain line and
// uses it for its progress.
void BuildChestInfo(MainPanel* panel, Transform* root) {
  ui::Text* starLine = nullptr;
  ui::Button* starClose = nullptr;
  GameObject* star = InfoPopup("StarBoxPanel", root, "Star chest", starLine, starClose);
  // "box" is the name InfoPopup gives its plate, so the two have to stay the same.
  Transform* box = star->transform().Find("box");
  panel->StarBoxPanel_Pro = Bar("StarBoxPanel_Pro", box, {420, 50}, {0, -80}, "bar_fill_gold");
  // The bar was added after the line and would cover it, so the line is raised to the top; further
  // down it also moves from y = -80 to -140, under the bar.
  starLine->transform().SetAsLastSibling();
  starLine->SetText("Win levels to collect 20 stars");
  // Made after the line was raised, so the count ends up on top of both the line and the bar.
  panel->StarBoxPanel_Pro_Txt =
      Shadowed(LabelAt("StarBoxPanel_Pro_Txt", box, "0/20", 38, glm::vec4(1.0f), {420, 50}, {0, -80}));
  At(&starLine->gameObject(), {0, -140});
  starLine->fontSize = 36;
  starClose->onClick.AddListener([panel] { panel->ClossStarPanelBox(); });
  panel->StarBoxPanel = star;
  panel->StarBoxCloseButton = starClose;

  ui::Text* levelLine = nullptr;
  ui::Button* levelClose = nullptr;
  GameObject* level = InfoPopup("LevelBoxPanel", root, "Level chest", levelLine, levelClose);
  levelClose->onClick.AddListener([panel] { panel->ClossLevelPanelBox(); });
  panel->LevelBoxPanel = level;
  // The popup's own line becomes the progress text. It stays empty until the panel writes to it.
  panel->LevelBoxPanel_Pro_Txt = levelLine;
  panel->LevelBoxCloseButton = levelClose;
}

// The level chest's progress and the big play button.
void BuildPlayArea(MainPanel* panel, Transform* root) {
  // The plate itself becomes the button for the chest's info popup further down, so its pictures
  // and labels are laid out as on a plain plate.
  ui::Image* chest = Pill("LevelBox", root, {640, 130}, {0, -345});
  ui::Image* gift =
      panels::MakeArtImage("icon", &chest->transform(), "home_gift", "1f381.webp", {120, 120}, ui::HexColor("#E5487A"));
  At(&gift->gameObject(), {-245, 6});
  gift->raycastTarget = false;
  // Joins the list after the five title faces, which BuildTitle has already added.
  panel->BoxObjsAnim.emplace_back(&gift->transform());
  panel->LevelBox_Pro = Bar("LevelBox_Pro", &chest->transform(), {340, 46}, {10, -18}, "bar_fill_gold");
  LabelAt("label", &chest->transform(), "Level chest", 36, panels::kBodyColor, {340, 50}, {10, 34});
  panel->LevelBoxTxt =
      LabelAt("LevelBoxTxt", &chest->transform(), "0/7", 44, panels::kHeadingColor, {110, 80}, {250, 0});
  auto* info = chest->gameObject().AddComponent<ui::Button>();
  // This button is added to an existing plate, not made by MakeButton, so the image it acts on is
  // named here.
  info->targetGraphic = chest;
  info->onClick.AddListener([panel] { panel->ShowLevelPanelBox(); });
  panel->LevelBoxButton = info;

  // Both mode buttons stay above the banner's strip at the bottom.
  ui::Button* play = panels::MakeButton("Mode2Btn", root, "Level 1", {660, 200}, "button_green");
  At(&play->gameObject(), {0, -545});
  play->onClick.AddListener([panel] { panel->Mode2_StartGame(); });
  panel->LevelButton = play;
  // The button's own label doubles as the level display, so it is looked up by the name MakeButton
  // gives it and stored for the panel to rewrite.
  panel->StartBtnLeveltxt = play->transform().Find("Text")->gameObject().GetComponent<ui::Text>();
  // The other mode: the same level as a heap, through the same start dialog.
  ui::Button* heap = panels::MakeButton("Mode1Btn", root, "Heap", {520, 130}, "button_blue");
  // The button spans y from -793 to -663. That leaves 18 units to the play button above, whose
  // lower edge is at -645, and 167 to the bottom of the reference screen at -960.
  At(&heap->gameObject(), {0, -728});
  heap->onClick.AddListener([panel] { panel->Mode1_StartGame(); });
  panel->HeapButton = heap;
}

// The win-streak display: the locked look below level 20; from there the bar with its three
// steps, the current one marked, and a button for the explanation.
GameObject* BuildStreak(MainPanel* panel, Transform* box) {
  // Makes two looks of the same size on top of each other and returns the node holding both.
  // Beware of the names: "unlock" is the locked look with the padlock, and "lock" is the open one
  // with the bar. The locked look starts visible, the other hidden, and one of them is meant to
  // show at a time.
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
  // The bar is 600 wide around x = 0, so it runs from -300 to 300; the markers below are placed by
  // the same numbers.
  panel->royalfill = Bar("royalfill", l, {600, 50}, {0, -10}, "bar_fill_gold");

  // Step markers under the bar; `select` marks the step reached.
  GameObject* steps = panels::MakeNode("steps", l, {600, 80});
  At(steps, {0, -85});
  // A second row at the same place as `steps`, made later so that its highlighted marks cover the
  // plain labels.
  GameObject* select = panels::MakeNode("select", l, {600, 80});
  At(select, {0, -85});
  for (int i = 1; i <= MainPanel::kMaxStreak; ++i) {
    // Each step ends a third of the bar: step 1 at -100, step 2 at 100, step 3 at 300, each drawn
    // 10 units further left. The spacing of 200 fits three steps, so a different kMaxStreak needs
    // a new spacing.
    const float x = -300.0f + 200.0f * static_cast<float>(i);
    LabelAt(std::to_string(i), &steps->transform(), "x" + std::to_string(i), 38, panels::kBodyColor, {120, 60},
            {x - 10, 0});
    // Named by its number, from "1" up, so that a mark can be found from the streak count. There
    // is no mark for 0.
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
  // Hangs on the dialog and not on its box, so that the shade covers the full screen, and it
  // closes along with the dialog.
  GameObject* popup = panels::MakeFullScreen("royalpanel", dialog);
  popup->AddComponent<ui::Image>()->color = ui::HexColor("#1B103066");
  ui::Image* box = panels::MakeImage("box", &popup->transform(), "panel", {840, 720});
  Transform* b = &box->transform();
  LabelAt("title", b, "Win streak", 70, panels::kHeadingColor, {740, 100}, {0, 250});
  // These sentences promise the player the streak's rules; when the rewards or the way a streak
  // ends change in the panel, this text has to follow.
  LabelAt("txt", b,
          "Win levels in a row to fill the streak. Each step gives one free Extra time and one free Lightning "
          "at the start of your next level. Losing a level ends the streak.",
          42, panels::kBodyColor, {740, 320}, {0, 30});
  ui::Button* ok = panels::MakeButton("OkBtn", b, "Got it", {360, 130}, "button_green");
  At(&ok->gameObject(), {0, -250});
  // The shade has no button, so this is the one control here that closes the explanation.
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
  // The box is raised by 20 units, and its contents move with it because they are placed from the
  // box's centre.
  At(&box->gameObject(), {0, 20});
  Transform* b = &box->transform();
  panel->StartPanelLeveltxt =
      LabelAt("StartPanelLeveltxt", b, "Level 1", 96, panels::kHeadingColor, {760, 130}, {0, 500});
  LabelAt("hint", b, "Pick boosters for this level", 46, panels::kBodyColor, {800, 70}, {0, 385});

  // The two toggles stand at x = -170 and 170, with their names at the same x below them. "Level
  // 18" and "Level 10" are fixed texts, so they have to be kept in line with the levels at which
  // the boosters open.
  GameObject* clock = panels::BoosterToggle("Gird_Clock_Btn", b, hud_art::kPropTime, "Level 18", {-170, 190});
  GameObject* light = panels::BoosterToggle("Gird_Light_Btn", b, hud_art::kPropLight, "Level 10", {170, 190});
  LabelAt("clockName", b, "Extra time", 40, panels::kBodyColor, {300, 60}, {-170, 40});
  LabelAt("lightName", b, "Lightning", 40, panels::kBodyColor, {300, 60}, {170, 40});
  panel->Gird_Clock_Btn = clock;
  panel->Gird_Light_Btn = light;
  // The toggle's root object has to carry the Button itself, as the listeners below are added
  // through these pointers at once.
  panel->ClockButton = clock->GetComponent<ui::Button>();
  panel->LightButton = light->GetComponent<ui::Button>();
  // The argument says which booster was tapped, not its place in the row: 0 is the clock and 2 the
  // lightning. The numbers must match what ClickGird_Btn expects, so don't renumber them to 0 and
  // 1.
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

  // Built after the box so that it lies over it.
  panel->royalpanel = BuildRoyalPanel(panel, &dialog->transform());
  // The dialog is hidden once its parts are complete. The explanation has been hidden separately,
  // so opening the dialog doesn't bring it up.
  dialog->SetActive(false);
  panel->StartPanel = dialog;
}

// Sets up the home in a fixed order: sprites, root and component, background, the areas from the
// bottom layer up, and last the touch blocker. The panel pointer has to exist before the area
// builders run, since they fill its fields and capture it in their callbacks.
GameObject* BuildMainPanel(Transform* parent) {
  // Comes first because the background just below already uses a home sprite.
  home_art::AddHomeSprites();
  GameObject* root = panels::MakeFullScreen("MainPanel", parent);
  auto* group = root->AddComponent<ui::CanvasGroup>();
  auto* panel = root->AddComponent<MainPanel>();
  // The background fills the screen and holds every touch, so nothing reaches the board below.
  ui::Image* bg = panels::MakeImage("BGMask", &root->transform(), home_art::kBackgrounds[0], {1080, 1920});
  panels::RectOf(&bg->gameObject()).Stretch();
  panel->BGMask = bg;
  // The panel gets its own list of the four names, the first being the one already shown, so it
  // can change the background by index.
  panel->BgSprite.assign(home_art::kBackgrounds.begin(), home_art::kBackgrounds.end());

  Transform* r = &root->transform();
  // From here the order is also the layering: the areas of the home first, then the tap overlay,
  // the chest popups and the start dialog. An area added after these would show through on top of
  // them.
  BuildTopBar(panel, r);
  BuildTitle(panel, r);
  BuildDayReward(panel, r);
  BuildCornerButtons(panel, r);
  BuildStarChest(panel, r);
  BuildCollectTrack(panel, r);
  BuildPlayArea(panel, r);
  BuildTapTouch(panel, r);
  BuildChestInfo(panel, r);
  BuildStartDialog(panel, r);
  // Over everything while a chest or a completed stage is on its way.
  GameObject* block = panels::MakeFullScreen("NoTouchPanel", r);
  // An image with alpha 0 can't be seen but still takes touches, so while this node is active
  // nothing under it can be pressed.
  block->AddComponent<ui::Image>()->color = glm::vec4(0.0f);
  block->SetActive(false);
  panel->NoTouchPanel = block;

  panel->canvasGroup = group;
  // Nothing lies below the home to go back to, so the back key must not close it.
  panel->canBackKey = false;  // the home is the bottom of every way back
  return root;
}

}  // namespace

// Ties the builder to UIType::MAIN; this registration is the way in from outside, as the builder
// itself is private to the unnamed namespace.
void RegisterMainPanel() { UIManager::RegisterPanel(UIType::MAIN, BuildMainPanel); }

}  // namespace content
