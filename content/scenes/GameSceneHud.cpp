#include "content/scenes/GameSceneHud.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "content/scenes/HudArt.h"
#include "content/scenes/LevelLayout.h"
#include "content/scenes/TouchSparks.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"
#include "game/core/screen/ButtonScaleAnimation.h"
#include "game/core/screen/TouchPonitEffect.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/ItemSkill.h"

namespace content {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Transform;
using panels::MakeImage;
using panels::MakeLabel;
using panels::MakeNode;
using panels::RectOf;

// HUD layout in reference units (1080 x 1920), measured from the top of the screen.
constexpr float kTopRow = -110.0f;
constexpr float kBarRow = -250.0f;
constexpr glm::vec2 kBarSize{760.0f, 56.0f};
constexpr glm::vec2 kFreezeBarSize{560.0f, 34.0f};

const glm::vec4 kInk{0.27f, 0.20f, 0.38f, 1.0f};

// Decorations let the pointer through to the play area; only buttons take presses.
ui::Image* Deco(const std::string& name, Transform* parent, const char* sprite, glm::vec2 size) {
  ui::Image* image = MakeImage(name, parent, sprite, size);
  image->raycastTarget = false;
  return image;
}

ui::Text* Label(const std::string& name, Transform* parent, std::string text, float fontSize, glm::vec2 size,
                glm::vec4 color = glm::vec4(1.0f)) {
  ui::Text* label = MakeLabel(name, parent, std::move(text), fontSize, color, size);
  label->shadowColor = ui::HexColor("#00000055");
  return label;
}

ui::Image* Bar(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size, const char* fillSprite,
               glm::vec4 tint) {
  ui::Image* back = Deco(name + "_bg", parent, "bar_bg", size);
  RectOf(&back->gameObject()).Place({0.5f, 1.0f}, pos, size);
  ui::Image* fill = Deco(name, &back->transform(), fillSprite, size - glm::vec2(8.0f));
  fill->type = ui::ImageType::Filled;
  fill->fillMethod = ui::FillMethod::Horizontal;
  fill->color = tint;
  fill->SetFillAmount(0.0f);
  return fill;
}

// An icon sitting on the left end of a bar, larger than the bar is high.
void BarIcon(Transform* barBack, const char* sprite, glm::vec2 barSize, float side) {
  ui::Image* icon = Deco("Icon", barBack, sprite, {side, side});
  RectOf(&icon->gameObject()).anchoredPosition = {-barSize.x / 2.0f, 0.0f};
}

// Paper bits in four colours: one system per colour (children play with their parent). They
// shoot along the node's up and drift; the scene turns the node so that is down the screen.
engine::ParticleSystem* Confetti(Transform* parent, const char* name, int burst, float speed, float spread) {
  static const glm::vec4 kColours[] = {ui::HexColor("#FFC531"), ui::HexColor("#FF5C8A"), ui::HexColor("#4FC3F7"),
                                       ui::HexColor("#7ED957")};
  engine::ParticleSystem* root = nullptr;
  for (const glm::vec4& colour : kColours) {
    GameObject* go = GameObject::Create(root ? "Bits" : name, root ? &root->transform() : parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = burst / 4;
    ps->maxParticles = burst;
    ps->startSpeed = speed;
    ps->startSpeedRandom = 0.6f;
    ps->gravity = 2.0f;
    ps->drag = 0.9f;
    ps->startLifetime = 2.2f;
    ps->startSize = 1.6f;
    ps->startSizeRandom = 0.4f;
    ps->endSizeFactor = 0.7f;
    ps->shape = engine::ParticleSystem::Shape::Cone;
    ps->shapeRadius = 3.0f;
    ps->coneAngle = spread;
    ps->startColor = colour;
    ps->endColor = glm::vec4(glm::vec3(colour), 0.0f);
    if (!root) root = ps;
  }
  return root;
}

// The win's paper bits, on a canvas over the panels' so the level-end panel's dim stays under them.
ConfettiBurst* WinConfetti(Transform* modeRoot) {
  static const glm::vec4 kColours[] = {ui::HexColor("#FFC531"), ui::HexColor("#FF5C8A"), ui::HexColor("#4FC3F7"),
                                       ui::HexColor("#7ED957"), ui::HexColor("#B388FF")};
  constexpr int kBits = 90;
  GameObject* go = MakeNode("Caidai", modeRoot, {1080, 1920});
  go->AddComponent<ui::Canvas>()->sortingOrder = UIManager::kSortingOrder + 1;
  go->SetLayer(5);
  auto* burst = go->AddComponent<ConfettiBurst>();
  for (int i = 0; i < kBits; ++i) {
    const glm::vec2 size = i % 2 ? glm::vec2{26, 40} : glm::vec2{34, 22};
    ui::Image* bit = Deco("Bit", &go->transform(), "white", size);
    bit->color = kColours[i % 5];
    bit->gameObject().SetActive(false);
    burst->bits.push_back(&RectOf(&bit->gameObject()));
  }
  return burst;
}

void BuildTopBar(GameSceneUI& hud, Transform* canvas) {
  ui::Image* pill = Deco("TimeBg", canvas, "toast", {300, 120});
  RectOf(&pill->gameObject()).Place({0.5f, 1.0f}, {0.0f, kTopRow}, {300, 120});
  hud.timerText = Label("Timer", &pill->transform(), "00:00", 64.0f, {300, 120});

  hud.CurLevelTxt = Label("Level", canvas, "Level 1", 50.0f, {400, 70}, kInk);
  RectOf(&hud.CurLevelTxt->gameObject()).Place({0.5f, 1.0f}, {0.0f, kTopRow + 70.0f}, {400, 70});

  ui::Image* pause = MakeImage("Pause", canvas, "button_blue", {130, 130});
  RectOf(&pause->gameObject()).Place({0.0f, 1.0f}, {40.0f, kTopRow + 50.0f}, {130, 130});
  hud.PauseButton = pause->gameObject().AddComponent<ui::Button>();
  hud.PauseButton->targetGraphic = pause;
  pause->gameObject().AddComponent<ButtonScaleAnimation>();
  Label("Text", &pause->transform(), "II", 60.0f, {130, 130});

  ui::Image* collect = Deco("CollectShow", canvas, "round_rect", {220, 110});
  collect->color = {1.0f, 1.0f, 1.0f, 0.8f};
  RectOf(&collect->gameObject()).Place({1.0f, 1.0f}, {-40.0f, kTopRow + 40.0f}, {220, 110});
  ui::Image* medal = Deco("Icon", &collect->transform(), hud_art::kCollect, {96, 96});
  RectOf(&medal->gameObject()).anchoredPosition = {-55.0f, 0.0f};
  hud.CollectShow = &collect->gameObject();
  hud.Model_2_CollectUI = &medal->gameObject();
  hud.CollectShowNum = Label("Num", &collect->transform(), "0", 56.0f, {110, 100}, kInk);
  RectOf(&hud.CollectShowNum->gameObject()).anchoredPosition = {45.0f, 0.0f};

  hud.Model_2_Pro = Bar("Progress", canvas, {0.0f, kBarRow}, kBarSize, "bar_fill", glm::vec4(1.0f));
  Transform* barBack = hud.Model_2_Pro->transform().parent();
  hud.CurLevelClickedObjNum_TXT = Label("Count", barBack, "0/0", 40.0f, kBarSize);
  BarIcon(barBack, hud_art::kStar, kBarSize, 110.0f);
  // Ice blue: the tint goes over a white fill (over the green one it came out green).
  hud.Model_2_TimePro =
      Bar("FreezeBar", canvas, {0.0f, kBarRow - 84.0f}, kFreezeBarSize, "round_rect", ui::HexColor("#5CC8FF"));
  BarIcon(hud.Model_2_TimePro->transform().parent(), hud_art::kSnow, kFreezeBarSize, 76.0f);

  // A developer's frame-rate read-out; switch the node on to see it.
  hud.fpstex = Label("Fps", canvas, "", 28.0f, {200, 40}, {0.3f, 0.3f, 0.3f, 0.6f});
  RectOf(&hud.fpstex->gameObject()).Place({0.0f, 0.0f}, {10.0f, 10.0f}, {200, 40});
  hud.fpstex->gameObject().SetActive(false);
}

// One booster button: the round button with its icon, the count badge and the "get more" badge.
void BoosterButton(Transform* slot, ItemID id, int unlockLevel) {
  GameObject* root = MakeNode("ItemSkill", slot, {170, 170});
  ui::Image* back = MakeImage("btn", &root->transform(), "circle", {170, 170});
  back->color = ui::HexColor("#FFFFFFE6");
  auto* button = back->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = back;
  back->gameObject().AddComponent<ButtonScaleAnimation>();
  Deco("icon", &back->transform(), ItemSkill::kLockSprite, {120, 120});
  ui::Image* badge = Deco("numicon", &back->transform(), "circle", {64, 64});
  badge->color = ui::HexColor("#FF4F6D");
  RectOf(&badge->gameObject()).anchoredPosition = {58.0f, 58.0f};
  Label("txt", &badge->transform(), "0", 40.0f, {64, 64});
  ui::Image* add = Deco("add", &back->transform(), "circle", {64, 64});
  add->color = ui::HexColor("#47C45B");
  RectOf(&add->gameObject()).anchoredPosition = {58.0f, 58.0f};
  Label("txt", &add->transform(), "+", 52.0f, {64, 64});
  auto* skill = root->AddComponent<ItemSkill>();
  skill->itemID = id;
  skill->unlockLevel = unlockLevel;
}

// The booster bar. Slots "skill_1" ... "skill_4" hold the boosters the guide levels teach (4:
// magnet, 5: undo, 7: change, 9: freeze, whose end starts the clock the guide leaves still);
// the lightning comes later, unguided. Left to right: freeze, change, magnet, undo, lightning.
void BuildGuide(GameSceneUI& hud, Transform* canvas) {
  GameObject* row = MakeNode("Skills", canvas, {1000, 200});
  RectOf(row).Place({0.5f, 0.0f}, {0.0f, layout::kSkillRow}, {1000, 200});
  struct Slot {
    const char* name;
    ItemID id;
    int unlockLevel;
  };
  using Id = ItemID;
  const Slot slots[] = {{"skill_4", Id::Freeze, 9},
                        {"skill_3", Id::Fan, 7},
                        {"skill_1", Id::Magnet, 4},
                        {"skill_2", Id::Undo, 5},
                        {"skill_5", Id::Lightning, 11}};
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = MakeNode(slots[i].name, &row->transform(), {180, 180});
    RectOf(slot).anchoredPosition = {-400.0f + 200.0f * static_cast<float>(i), 0.0f};
    BoosterButton(&slot->transform(), slots[i].id, slots[i].unlockLevel);
  }
  GameObject* guide = MakeNode("GuideObj", &row->transform(), {180, 180});
  ui::Image* btn = Deco("btn", &guide->transform(), "circle_shadow", {180, 180});
  ui::Image* icon = MakeImage("icon", &btn->transform(), "button_orange", {150, 150});
  auto* button = icon->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = icon;
  button->onClick.AddListener([&hud] { hud.GuideButtonOpen(); });
  // The booster being taught, set by the guide, over a "Try!" ribbon.
  Deco("pic", &icon->transform(), ItemSkill::kLockSprite, {100, 100});
  ui::Text* tryText = Label("Text", &icon->transform(), "Try!", 40.0f, {150, 50});
  RectOf(&tryText->gameObject()).anchoredPosition = {0.0f, -52.0f};
  // The hand bobbing above the guide's button, pointing at it.
  ui::Image* tip = Deco("clicktip", &guide->transform(), hud_art::kHandDown, {130, 130});
  tip->gameObject().SetActive(false);
  guide->SetActive(false);
  hud.GuideObj = guide;
}

void BuildTutorial(GameSceneUI& hud, Transform* canvas) {
  GameObject* first = MakeNode("TurFirst", canvas, {1080, 1920});
  RectOf(first).Stretch();
  ui::Image* firstMask = Deco("Mask", &first->transform(), "white", {1080, 1920});
  RectOf(&firstMask->gameObject()).Stretch();
  firstMask->color = {0.0f, 0.0f, 0.0f, 0.25f};
  first->SetActive(false);
  hud.turObj_First = first;
  hud.turmask_First = &firstMask->gameObject();

  GameObject* tur = MakeNode("Tur", canvas, {1080, 1920});
  RectOf(tur).Stretch();
  // A veil with a hole: big enough to cover the screen wherever the hole sits, at every scale
  // the tutorial gives it from 0.6 on; scaled far up, its hole swallows the screen.
  ui::Image* mask = Deco("turmask", &tur->transform(), hud_art::kSpotlight, {4000, 4000});
  // Flanked by plain veil, so a wide screen (a desktop window) is covered to its sides too.
  for (const glm::vec2 at : {glm::vec2{-1, 0}, glm::vec2{1, 0}, glm::vec2{0, -1}, glm::vec2{0, 1}}) {
    const glm::vec2 size = at.x != 0.0f ? glm::vec2{4000, 12000} : glm::vec2{4000, 4000};
    ui::Image* flank = Deco("veil", &mask->transform(), "white", size);
    flank->color = hud_art::kVeilColour;
    RectOf(&flank->gameObject()).anchoredPosition = at * 4000.0f;
  }
  ui::Image* tipBack = Deco("turTip", &tur->transform(), "toast", {980, 120});
  RectOf(&tipBack->gameObject()).Place({0.5f, 1.0f}, {0.0f, -430.0f}, {980, 120});
  Label("Text", &tipBack->transform(), "Tap three of a kind to match them!", 46.0f, {940, 120});
  // The hand is placed a little under the object it points at and bobs further down; its
  // pivot lies under the fingertip, so the tip stays on the object's lower half meanwhile.
  ui::Image* hand = Deco("turclick", &tur->transform(), hud_art::kHand, {170, 170});
  RectOf(&hand->gameObject()).pivot = {0.42f, 0.67f};
  tur->SetActive(false);
  hud.turObj = tur;
  hud.turmask = &mask->gameObject();
  hud.turclick = &hand->gameObject();
  hud.turTip = &tipBack->gameObject();
}

}  // namespace

GameSceneUI* BuildGameSceneHud(Transform* modeRoot, const engine::Prefab* touchSpark) {
  GameObject* canvasGo = MakeNode("Canvas", modeRoot, {1080, 1920});
  canvasGo->AddComponent<ui::Canvas>();
  canvasGo->SetLayer(5);
  Transform* canvas = &canvasGo->transform();

  // Built while the root is inactive; the component wakes with its references in place.
  auto* hud = canvasGo->AddComponent<GameSceneUI>();
  BuildTopBar(*hud, canvas);
  BuildGuide(*hud, canvas);
  BuildTutorial(*hud, canvas);

  GameObject* effects = MakeNode("ShowEfPartic", canvas, {10, 10});
  hud->ShowEfPartic = effects;

  // Last, so the sparks show over everything.
  if (touchSpark) {
    GameObject* area = MakeNode("TouchArea", canvas, {1080, 1920});
    RectOf(area).Stretch();
    auto* spark = area->AddComponent<TouchPonitEffect>();
    spark->touchEffect = touchSpark;
    area->AddComponent<TouchSparks>()->effect = spark;
  }

  hud->CaidaiObj = WinConfetti(modeRoot);
  // The tutorial's cheer sits in front of the camera, high on the screen.
  hud->GreatePar = Confetti(modeRoot, "GreatePar", 80, 14.0f, 180.0f);
  return hud;
}

}  // namespace content
