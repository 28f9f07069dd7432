/*
 * Tests the small screen effects one by one, each on a canvas or object built for it and driven by
 * simulated presses and frames. They cover the button bounce, the shine that sweeps over an image,
 * scaling by screen proportions, the canvas camera and the pooled touch spark. Expected positions
 * rest on a 1080 by 1920 screen and 60 frames a second.
 */
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/core/PoolManager.h"
#include "game/core/screen/AddMainCamera.h"
#include "game/core/screen/ButtonScaleAnimation.h"
#include "game/core/screen/SkillSizeAdapter.h"
#include "game/core/screen/TouchPonitEffect.h"
#include "game/core/screen/UIShiny.h"
#include "tests/engine/ui/UITest.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {
// The centre of the screen, where a box placed at {0, 0} on the canvas lies.
constexpr glm::vec2 kMiddle{540, 960};
}

using ScreenEffects = UITest;

TEST_F(ScreenEffects, AButtonGrowsOnPressAndShrinksBackOnRelease) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* image = Box("button", *canvas, {0, 0}, {300, 120});
  image->gameObject().AddComponent<ui::Button>();
  auto* bounce = image->gameObject().AddComponent<ButtonScaleAnimation>();
  engine::Transform& t = image->transform();

  Press(kMiddle);
  Advance(0.075);
  EXPECT_GT(t.localScale().x, 1.0f);
  Advance(0.1);
  EXPECT_NEAR(t.localScale().x, 1.1f, 1e-4f);
  Release(kMiddle);
  Advance(0.16);
  EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);

  // Hidden mid-bounce, it lands where it was going at once.
  Press(kMiddle);
  // Deactivating stops the animation from running on, so the scale has to jump to its target of
  // 1.1 instead of sticking part way.
  image->gameObject().SetActive(false);
  EXPECT_NEAR(t.localScale().x, 1.1f, 1e-4f);
  image->gameObject().SetActive(true);
  Release(kMiddle);  // the release still reaches the pressed object
  Advance(0.2);
  EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);
  // The object was switched on again at scale 1.1; taking that as the new base would make the
  // button grow with each interruption.
  EXPECT_EQ(bounce->startScale(), glm::vec3(1.0f));
}

TEST_F(ScreenEffects, AShineSweepsAcrossAndStartsOver) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* root = Box("root", *canvas, {0, 0}, {200, 80});
  ui::Image* strip = Box("strip", *root, {0, 0}, {40, 80});
  auto* shiny = root->gameObject().AddComponent<UIShiny>();
  shiny->rootImage = root;
  shiny->rightImage = strip;
  float& x = strip->rectTransform()->anchoredPosition.x;

  Frame();  // Start puts it at -width, the same frame's Update moves it once
  // The width is 200 and a frame moves 500/60, about 8.33 units, so the first visible position is
  // about -191.67.
  EXPECT_NEAR(x, -200 + 500.0f / 60.0f, 1e-3f);
  float last = x;
  int frames = 1;
  bool jumped = false;
  while (frames < 200 && !jumped) {
    Frame();
    ++frames;
    // A smaller x means that the sweep has started over. It must land exactly on -200, and the
    // previous position must have been within one step of 200.
    if (x < last) {
      jumped = true;
      EXPECT_FLOAT_EQ(x, -200.0f);
      EXPECT_GE(last + 500.0f / 60.0f, 200.0f - 1e-3f);  // it got to 200 before jumping
    } else {
      EXPECT_NEAR(x - last, 8.333f, 1e-2f);
      EXPECT_LT(x, 200.0f);
    }
    last = x;
  }
  EXPECT_TRUE(jumped);
  EXPECT_NEAR(frames, 48, 1);  // 400 units at 8.33 a frame

  // Vertically it runs along y over the height.
  shiny->moveMethod = UIShiny::MoveMethod::Vertical;
  // A fresh component is needed because the starting position is set in Start, which the first one
  // has already been through. The root is 80 high, so this one begins at -80 and makes one step.
  auto* up = root->gameObject().AddComponent<UIShiny>();
  up->moveMethod = UIShiny::MoveMethod::Vertical;
  up->rootImage = root;
  up->rightImage = Box("strip2", *root, {0, 0}, {200, 20});
  Frame();
  EXPECT_NEAR(up->rightImage->rectTransform()->anchoredPosition.y, -80 + 500.0f / 60.0f, 1e-3f);
}

TEST_F(ScreenEffects, EffectsKeepTheirDesignProportions) {
  engine::Screen::SetSize(1080, 2400);
  GameObject* fx = GameObject::Create("fx");
  fx->transform().SetLocalScale(glm::vec3(2.0f));
  auto* adapter = fx->AddComponent<SkillSizeAdapter>();
  Frame();
  EXPECT_NEAR(fx->transform().localScale().x, 2.5f, 1e-4f);  // (1080/1920) / (1080/2400) = 1.25
  adapter->Appsize();                                        // called again after each placement: never compounds
  EXPECT_NEAR(fx->transform().localScale().y, 2.5f, 1e-4f);
  engine::Screen::SetSize(1080, 1920);
  // At 1080 by 1920 the factor is 1, so the scale returns to the original 2. That works only if
  // the factor is applied to the first scale, not to the current 2.5.
  adapter->Appsize();
  EXPECT_NEAR(fx->transform().localScale().z, 2.0f, 1e-4f);
}

TEST_F(ScreenEffects, TheCanvasTakesTheUICamera) {
  ui::Canvas* canvas = MakeCanvas();
  canvas->gameObject().AddComponent<AddMainCamera>();
  GameObject* cam = GameObject::Create("UICamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // The camera is created after the component was added, so the canvas can only pick it up when
  // the first frame runs.
  Frame();
  EXPECT_EQ(canvas->worldCamera.get(), camera);
}

TEST_F(ScreenEffects, APressLeavesASparkThatGoesBackToThePool) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* area = Box("area", *canvas, {0, 0}, {1080, 1920});
  auto* touch = area->gameObject().AddComponent<TouchPonitEffect>();
  const engine::Prefab spark("TouchSpark", [](engine::Transform* parent) {
    GameObject* go = GameObject::Create("TouchSpark", parent);
    // With automatic play off, a playing system below proves that the press started it.
    go->AddComponent<engine::ParticleSystem>()->playOnAwake = false;
    return go;
  });
  // The component holds a pointer to this local, so the template has to stay alive for as long as
  // presses are made.
  touch->touchEffect = &spark;

  // Measured from the centre at {540, 960}, this press is 100 right and 100 up, the local position
  // expected below.
  Press({640, 1060});
  GameObject* s = area->transform().childCount() == 1 ? &area->transform().GetChild(0)->gameObject() : nullptr;
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->activeSelf());
  EXPECT_EQ(s->transform().localPosition(), glm::vec3(100, 100, 0));  // from the area's centre
  EXPECT_TRUE(s->GetComponent<engine::ParticleSystem>()->isPlaying());
  Release({640, 1060});
  // The spark is still out at 0.9 s and parked at 1.1 s, so its return falls between the two.
  Advance(0.9);
  EXPECT_TRUE(s->activeSelf());
  Advance(0.2);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(s->transform().parent(), &PoolManager::Instance().PoolParent());

  // The next press reuses it.
  Press({540, 960});
  // The same object comes back from the pool: active again, moved under the area and placed at the
  // new press instead of the parked position.
  EXPECT_TRUE(s->activeSelf());
  EXPECT_EQ(s->transform().parent(), &area->transform());
  EXPECT_EQ(s->transform().localPosition(), glm::vec3(0, 0, 0));
}
