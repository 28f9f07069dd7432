/*
 * Builds the object trees of the network ad, the bottom banner and the house ad, and registers
 * each builder as a prefab under its template key. Each tree is its own canvas root with a fixed
 * sorting order. The two full-screen builders follow one pattern: add the controlling component
 * first, build the widgets with click handlers that call it, then hand it pointers to the parts it
 * drives. Parts that must not show at the start are switched off here, and turning them on is left
 * to the component.
 */
#include "content/panels/HouseVideoClip.h"
#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "content/scenes/LevelLayout.h"
#include "engine/core/Prefab.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShapePainter.h"
#include "game/ads/AdsPanel.h"
#include "game/ads/sdk/NetworkAdView.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace content {
namespace {

constexpr int kNetworkAdOrder = 60;  // over the panels and the house ad
// The three orders must keep their ranking: the banner at 40 lies under the house ad at 50, and a
// network ad at 60 covers both.
constexpr int kHouseAdOrder = 50;
constexpr int kBannerOrder = 40;

// Creates a root of its own with no parent, which is why the builders here ignore the Transform
// they are given.
GameObject* MakeCanvasRoot(const std::string& name, int order) {
  GameObject* root = GameObject::Create(name);
  root->AddComponent<ui::RectTransform>();
  root->AddComponent<ui::Canvas>()->sortingOrder = order;
  return root;
}

// A network's full-screen ad: a dark screen with a bright card (a coloured band, a play mark,
// the title and the unit), the countdown top left and the close button top right.
GameObject* BuildNetworkAd(Transform*) {
  GameObject* root = MakeCanvasRoot("NetworkAd", kNetworkAdOrder);
  // Added before the buttons because their click handlers capture this pointer. It sits on the
  // root of the same tree as those buttons.
  auto* view = root->AddComponent<ads::NetworkAdView>();
  GameObject* screen = panels::MakeFullScreen("screen", &root->transform());
  screen->AddComponent<ui::Image>()->color = ui::HexColor("#101820F2");
  constexpr glm::vec2 kCard{900, 1100};
  ui::Image* card = panels::MakeImage("card", &screen->transform(), "panel", kCard);
  Transform* c = &card->transform();
  // Positions on the card count from its centre with y upwards. The card is 1100 tall, so its top
  // is at 550, and the band, 120 tall at 440, covers 380 to 500 and leaves a margin of 50.
  ui::Image* band = panels::MakeImage("band", c, "round_rect", {820, 120});
  band->color = ui::HexColor("#5B7CFA");
  panels::RectOf(&band->gameObject()).anchoredPosition = {0, 440};
  // The mark, title, subtitle and countdown start with empty text; the view receives pointers to
  // them below.
  ui::Text* mark = panels::MakeLabel("mark", &band->transform(), "", 44, glm::vec4(1.0f));
  ui::Image* play = panels::MakeImage("play", c, "circle", {260, 260});
  play->color = ui::HexColor("#FFB84D");
  panels::RectOf(&play->gameObject()).anchoredPosition = {0, 170};
  panels::MakeLabel("glyph", &play->transform(), ">", 150, glm::vec4(1.0f));
  ui::Text* title = panels::MakeLabel("title", c, "", 72, ui::HexColor("#3A2A5A"), {800, 120});
  panels::RectOf(&title->gameObject()).anchoredPosition = {0, -70};
  // At 300 tall and centred on -280, its upper edge is at -130, exactly where the title's box ends
  // (-70 less half of 120). Growing either one needs the other moved.
  ui::Text* subtitle = panels::MakeLabel("subtitle", c, "", 42, ui::HexColor("#7A6A90"), {780, 300});
  panels::RectOf(&subtitle->gameObject()).anchoredPosition = {0, -280};
  ui::Text* countdown = panels::MakeLabel("countdown", &screen->transform(), "", 52, glm::vec4(1.0f), {200, 90});
  // Anchored to the top left corner, 40 in and 60 down, so it stays there whatever the screen's
  // shape. The close button does the same from the top right.
  panels::RectOf(&countdown->gameObject()).Place({0, 1}, {40, -60}, {200, 90});
  ui::Button* close = panels::MakeButton("close", &screen->transform(), "X", {220, 130}, "button_grey");
  panels::RectOf(&close->gameObject()).Place({1, 1}, {-40, -50}, {220, 130});
  close->onClick.AddListener([view] { view->Close(); });
  ui::Button* decline = panels::MakeButton("decline", &screen->transform(), "", {380, 150}, "button_blue");
  decline->onClick.AddListener([view] { view->Decline(); });
  // Starts hidden, like the status line; the view holds both and can show them for an ad that
  // needs them.
  decline->gameObject().SetActive(false);
  // A form's status line under the card, light on the dim (the launch's loading text lies
  // about there, under the dim).
  ui::Text* status = panels::MakeLabel("status", &screen->transform(), "", 52, ui::HexColor("#FFF3E0"), {1000, 90});
  status->shadowColor = ui::HexColor("#000000B0");
  status->shadowOffset = {0, -4};
  // Half the card's height plus 80 puts the centre at -630. The label is 90 tall, so 35 units stay
  // free between it and the card's lower edge. Deriving it from kCard keeps that gap if the card
  // is resized.
  panels::RectOf(&status->gameObject()).anchoredPosition = {0, -kCard.y / 2.0f - 80.0f};
  status->gameObject().SetActive(false);
  view->declineButton = &decline->gameObject();
  view->status = status;
  view->title = title;
  view->subtitle = subtitle;
  view->mark = mark;
  view->countdown = countdown;
  view->closeButton = &close->gameObject();
  // Relies on the button's caption being a child named "Text", so a rename in the button helper
  // has to be matched here.
  view->closeLabel = close->gameObject().transform().Find("Text")->gameObject().GetComponent<ui::Text>();
  return root;
}

// The banner: a strip along the bottom edge.
GameObject* BuildBanner(Transform*) {
  GameObject* root = MakeCanvasRoot("Banner", kBannerOrder);
  ui::Image* strip = panels::MakeImage("strip", &root->transform(), "white", {1080, layout::kBannerHeight});
  strip->color = ui::HexColor("#2B2F3AFF");
  // Anchors on both bottom corners tie the strip's width to the canvas. The sizeDelta below then
  // sets no extra width, so the 1080 given at creation no longer counts, and the pivot on the
  // lower edge makes the height grow upwards from the screen's edge.
  panels::RectOf(&strip->gameObject()).SetAnchors({0, 0}, {1, 0});
  panels::RectOf(&strip->gameObject()).pivot = {0.5f, 0};
  panels::RectOf(&strip->gameObject()).sizeDelta = {0, layout::kBannerHeight};
  panels::MakeLabel("label", &strip->transform(), "", 40, ui::HexColor("#E8E8F0"));
  return root;
}

// Returns the object it was given, so that a field can be assigned and its starting state set in
// one statement.
GameObject* Shown(GameObject* go, bool shown) {
  go->SetActive(shown);
  return go;
}

// The house ad: our clip full screen, with the countdown, skip and close buttons, the small
// banner of the promoted app, the end picture and the give-up tip.
GameObject* BuildAdsPanel(Transform*) {
  GameObject* root = MakeCanvasRoot("AdsPanel", kHouseAdOrder);
  auto* panel = root->AddComponent<AdsPanel>();
  GameObject* screen = panels::MakeFullScreen("screen", &root->transform());
  screen->AddComponent<ui::Image>()->color = ui::HexColor("#000000FF");

  auto* video = screen->AddComponent<engine::VideoPlayer>();
  // The length is set before Build receives the player, so the clip is built on a player that
  // already carries it.
  video->length = HouseVideoClip::kLength;
  screen->AddComponent<HouseVideoClip>()->Build(*video);

  ui::Image* countdown = panels::MakeImage("countdown", &screen->transform(), "round_rect_small", {170, 90});
  countdown->color = AdsPanel::kCountdownBack;
  panels::RectOf(&countdown->gameObject()).Place({0, 1}, {40, -60}, {170, 90});
  // A sibling of the countdown's backing, not its child, so the two must keep the same Place
  // values to stay aligned.
  ui::Text* seconds = panels::MakeLabel("text", &screen->transform(), "", 50, glm::vec4(1.0f), {170, 90});
  panels::RectOf(&seconds->gameObject()).Place({0, 1}, {40, -60}, {170, 90});

  ui::Button* skip = panels::MakeButton("skip", &screen->transform(), "Skip", {220, 110}, "button_grey");
  panels::RectOf(&skip->gameObject()).Place({1, 1}, {-40, -50}, {220, 110});
  skip->onClick.AddListener([panel] { panel->Skip(); });
  // Shares its anchor and offset with the skip button, so the two would overlap if both were
  // active. Both start hidden.
  ui::Button* close = panels::MakeButton("close", &screen->transform(), "X", {130, 130}, "button_grey");
  panels::RectOf(&close->gameObject()).Place({1, 1}, {-40, -50}, {130, 130});
  close->onClick.AddListener([panel] { panel->Close(); });

  ui::Button* banner =
      panels::MakeButton("smallBanner", &screen->transform(), "Zeph Music  -  Play free", {860, 150}, "button_orange");
  panels::RectOf(&banner->gameObject()).Place({0.5f, 0}, {0, 80}, {860, 150});
  banner->onClick.AddListener([panel] { panel->OpenPromotedApp(); });

  // The end picture and the small banner both lead to OpenPromotedApp, so a change there affects
  // both.
  ui::Button* end =
      panels::MakeButton("endPicture", &screen->transform(), "Get Zeph Music", {760, 220}, "button_green");
  panels::RectOf(&end->gameObject()).anchoredPosition = {0, -360};
  end->onClick.AddListener([panel] { panel->OpenPromotedApp(); });

  // Everything about giving up hangs below this one object, so switching it on or off shows or
  // hides the dim, the question and both buttons together.
  GameObject* tip = panels::MakeFullScreen("tip", &screen->transform());
  tip->AddComponent<ui::Image>()->color = ui::HexColor("#000000A0");
  ui::Image* box = panels::MakeImage("box", &tip->transform(), "panel", {860, 640});
  ui::Text* ask =
      panels::MakeLabel("ask", &box->transform(), "Give up your reward?", 60, panels::kHeadingColor, {760, 200});
  panels::RectOf(&ask->gameObject()).anchoredPosition = {0, 140};
  // The two buttons are 340 wide at -190 and 190, which leaves 40 between them and 70 to each side
  // of the 860 wide box.
  ui::Button* keep = panels::MakeButton("continue", &box->transform(), "Continue", {340, 140}, "button_green");
  panels::RectOf(&keep->gameObject()).anchoredPosition = {-190, -150};
  keep->onClick.AddListener([panel] { panel->Continue(); });
  ui::Button* quit = panels::MakeButton("giveUp", &box->transform(), "Give up", {340, 140}, "button_red");
  panels::RectOf(&quit->gameObject()).anchoredPosition = {190, -150};
  quit->onClick.AddListener([panel] { panel->GiveUp(); });

  // At the start only the clip and the countdown are visible. The five objects passed through
  // Shown are off, and the panel gets their pointers so it can reveal them.
  panel->videoPlayer = video;
  panel->closeBtn = Shown(&close->gameObject(), false);
  panel->skipBtn = Shown(&skip->gameObject(), false);
  panel->smallBanner = Shown(&banner->gameObject(), false);
  panel->endPicture = Shown(&end->gameObject(), false);
  panel->tip = Shown(tip, false);
  panel->tipPicture = &box->transform();
  panel->countdownImage = countdown;
  panel->countdownText = seconds;
  return root;
}

}  // namespace

// Must run before one of these templates is looked up by its key. It stores the builder functions
// under those keys, along with the promo tile's own registration.
void RegisterAdTemplates() {
  RegisterPromoTile();
  engine::Resources::Register(ads::NetworkAdView::kTemplate, engine::Prefab("NetworkAd", BuildNetworkAd));
  engine::Resources::Register(ads::NetworkAdView::kBannerTemplate, engine::Prefab("Banner", BuildBanner));
  engine::Resources::Register(AdsPanel::kTemplate, engine::Prefab("AdsPanel", BuildAdsPanel));
}

}  // namespace content
