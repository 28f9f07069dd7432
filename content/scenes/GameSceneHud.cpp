#include "content/scenes/GameSceneHud.h"

#include <string>

#include "content/panels/PanelKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/Text.h"
#include "game/core/screen/ButtonScaleAnimation.h"
#include "game/screens/level/GameSceneUI.h"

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
constexpr float kSkillRow = 150.0f;  // booster slots, from the bottom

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

ui::Image* Bar(const std::string& name, Transform* parent, glm::vec2 pos, const char* fillSprite, glm::vec4 tint) {
  ui::Image* back = Deco(name + "_bg", parent, "bar_bg", kBarSize);
  RectOf(&back->gameObject()).Place({0.5f, 1.0f}, pos, kBarSize);
  ui::Image* fill = Deco(name, &back->transform(), fillSprite, kBarSize - glm::vec2(8.0f));
  fill->type = ui::ImageType::Filled;
  fill->fillMethod = ui::FillMethod::Horizontal;
  fill->color = tint;
  fill->SetFillAmount(0.0f);
  return fill;
}

engine::ParticleSystem* Confetti(Transform* parent, const char* name, int burst) {
  GameObject* go = GameObject::Create(name, parent);
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = burst;
  ps->startSpeed = 9.0f;
  ps->gravity = 9.0f;
  ps->startLifetime = 1.6f;
  ps->shape = engine::ParticleSystem::Shape::Cone;
  ps->coneAngle = 40.0f;
  ps->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  ps->endColor = {1.0f, 0.4f, 0.6f, 0.0f};
  return ps;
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
  collect->color = {1.0f, 1.0f, 1.0f, 0.75f};
  RectOf(&collect->gameObject()).Place({1.0f, 1.0f}, {-40.0f, kTopRow + 40.0f}, {220, 110});
  ui::Image* coin = Deco("Icon", &collect->transform(), "circle", {70, 70});
  coin->color = ui::HexColor("#F7B731");
  RectOf(&coin->gameObject()).anchoredPosition = {-55.0f, 0.0f};
  hud.CollectShow = &collect->gameObject();
  hud.Model_2_CollectUI = &coin->gameObject();
  hud.CollectShowNum = Label("Num", &collect->transform(), "0", 56.0f, {110, 100}, kInk);
  RectOf(&hud.CollectShowNum->gameObject()).anchoredPosition = {45.0f, 0.0f};

  hud.Model_2_Pro = Bar("Progress", canvas, {0.0f, kBarRow}, "bar_fill", glm::vec4(1.0f));
  Transform* barBack = hud.Model_2_Pro->transform().parent();
  hud.CurLevelClickedObjNum_TXT = Label("Count", barBack, "0/0", 40.0f, kBarSize);
  hud.Model_2_TimePro = Bar("FreezeBar", canvas, {0.0f, kBarRow - 80.0f}, "bar_fill", ui::HexColor("#8FD8FF"));

  hud.fpstex = Label("Fps", canvas, "", 28.0f, {200, 40}, {0.3f, 0.3f, 0.3f, 0.6f});
  RectOf(&hud.fpstex->gameObject()).Place({0.0f, 0.0f}, {10.0f, 10.0f}, {200, 40});
}

// Booster slots "skill_1" ... "skill_4" and the guide overlay beside them (the booster buttons
// themselves are placed in the slots by the boosters).
void BuildGuide(GameSceneUI& hud, Transform* canvas) {
  GameObject* row = MakeNode("Skills", canvas, {1000, 200});
  RectOf(row).Place({0.5f, 0.0f}, {0.0f, kSkillRow}, {1000, 200});
  for (int i = 0; i < 4; ++i) {
    GameObject* slot = MakeNode("skill_" + std::to_string(i + 1), &row->transform(), {180, 180});
    RectOf(slot).anchoredPosition = {-360.0f + 240.0f * static_cast<float>(i), 0.0f};
  }
  GameObject* guide = MakeNode("GuideObj", &row->transform(), {180, 180});
  ui::Image* btn = Deco("btn", &guide->transform(), "circle_shadow", {180, 180});
  ui::Image* icon = MakeImage("icon", &btn->transform(), "button_orange", {150, 150});
  auto* button = icon->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = icon;
  button->onClick.AddListener([&hud] { hud.GuideButtonOpen(); });
  Label("Text", &icon->transform(), "Try!", 44.0f, {150, 150});
  ui::Image* tip = Deco("clicktip", &guide->transform(), "circle", {90, 90});
  tip->color = {1.0f, 1.0f, 1.0f, 0.9f};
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
  ui::Image* mask = Deco("turmask", &tur->transform(), "circle", {260, 260});
  mask->color = {1.0f, 1.0f, 0.7f, 0.35f};
  ui::Image* hand = Deco("turclick", &tur->transform(), "circle_shadow", {110, 110});
  hand->color = ui::HexColor("#FFD34D");
  ui::Text* tip = Label("turTip", &tur->transform(), "Tap three of a kind to match them!", 56.0f, {960, 120});
  RectOf(&tip->gameObject()).Place({0.5f, 1.0f}, {0.0f, -440.0f}, {960, 120});
  tur->SetActive(false);
  hud.turObj = tur;
  hud.turmask = &mask->gameObject();
  hud.turclick = &hand->gameObject();
  hud.turTip = &tip->gameObject();
}

}  // namespace

GameSceneUI* BuildGameSceneHud(Transform* modeRoot) {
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

  // The 3D effects sit in front of the camera, high on the screen.
  hud->CaidaiObj = Confetti(modeRoot, "Caidai", 160);
  hud->GreatePar = Confetti(modeRoot, "GreatePar", 60);
  return hud;
}

}  // namespace content
