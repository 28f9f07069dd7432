// Every window shape gets a playable layout: in the stacked mode the visible frames lie inside
// the screen between the HUD and the tray, the tray inside the screen, with room left for the
// board; in the heap mode the box's floor and its tray keep inside the screen.
#include <gtest/gtest.h>

#include <limits>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "content/scenes/GameScene.h"
#include "content/scenes/LevelLayout.h"
#include "content/scenes/Mode1Scene.h"
#include "content/scenes/StackFitter.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/GamePlayController.h"
#include "game/play2/KuangAtt.h"
#include "headless/GameHarness.h"

namespace {

struct Shape {
  int width, height;
  const char* name;
};
constexpr Shape kShapes[] = {
    {1080, 1920, "9:16 phone"}, {1080, 2400, "tall phone"}, {1536, 2048, "tablet"}, {1280, 720, "desktop window"}};
constexpr float kSlack = 0.01f;  // viewport

// Starts inside out, with lo at the largest float and hi at the lowest, so the first Add sets both
// corners. A box that got no point keeps lo above hi, which is how the stack test tells that no
// frame was seen.
struct Box {
  glm::vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
  void Add(glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

// Drops the depth; 0 to 1 on each axis is on the screen, with y growing upwards.
glm::vec2 Viewport(const glm::vec3& world) { return glm::vec2(engine::Camera::main()->WorldToViewportPoint(world)); }

// The screen box of the frames on the layers in view, as the player sees them.
Box VisibleFrames(GameHarness& game) {
  Box box;
  for (const KuangAtt* frame : game.Controller().kuangAtts) {
    if (!frame || !frame->gameObject().activeInHierarchy() || frame->CurLayer >= content::StackFitter::kVisibleLayers)
      continue;
    for (const engine::MeshRenderer* r : frame->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->gameObject().activeInHierarchy()) continue;
      const engine::Bounds b = r->bounds();
      // The three bits of c pick one corner: c = 5 takes max x, min y and max z. All eight are
      // needed, since with perspective any of them may end up outermost on the screen.
      for (int c = 0; c < 8; ++c)
        box.Add(
            Viewport({c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y, c & 4 ? b.max().z : b.min().z}));
    }
  }
  return box;
}

TEST(ScreenShapes, TheStackFitsBetweenTheHudAndTheTrayWithRoomForTheBoard) {
  for (const Shape& s : kShapes) {
    for (const int level : {12, 25, 40}) {
      const std::string what = fmt::format("{} level {}", s.name, level);
      GameHarness game;
      // Set before the level starts, so that the level is laid out for this shape.
      engine::Screen::SetSize(s.width, s.height);
      ASSERT_TRUE(game.StartLevel(level)) << what;
      game.Advance(0.5);
      const float trayTop = content::GameScene::TrayTopViewportY();
      const float hudBottom = content::layout::FromTop(content::layout::kHudBottom);
      // Measured in screen heights: a HUD bottom at 0.85 and a tray top at 0.40 leave 0.45, which
      // passes.
      EXPECT_GE(hudBottom - trayTop, 0.4f) << what << ": the board's band is too thin";

      const Box frames = VisibleFrames(game);
      // An empty box would pass the four bounds below, so it has to be caught here.
      ASSERT_LT(frames.lo.x, frames.hi.x) << what << ": no frame in view";
      EXPECT_GE(frames.lo.x, -kSlack) << what;
      EXPECT_LE(frames.hi.x, 1.0f + kSlack) << what;
      EXPECT_GE(frames.lo.y, trayTop - kSlack) << what << ": over the tray";
      EXPECT_LE(frames.hi.y, hudBottom + kSlack) << what << ": under the HUD";

      // SlotPosition gives a slot's middle; half a spacing further out on the first and last slot
      // reaches the tray's outer edges.
      const float halfSlot = content::GameScene::SlotSpacing() / 2.0f;
      const glm::vec3 first = content::GameScene::SlotPosition(0),
                      last = content::GameScene::SlotPosition(content::GameScene::kSlots - 1);
      EXPECT_GE(Viewport(first - glm::vec3(halfSlot, 0, 0)).x, 0.0f) << what;
      EXPECT_LE(Viewport(last + glm::vec3(halfSlot, 0, 0)).x, 1.0f) << what;
    }
  }
}

TEST(ScreenShapes, TheHeapsBoxAndTrayKeepInsideTheScreensSides) {
  using content::Mode1Scene;
  for (const Shape& s : kShapes) {
    GameHarness game;
    engine::Screen::SetSize(s.width, s.height);
    ASSERT_TRUE(game.StartHeapLevel(12)) << s.name;
    game.Frame();
    Box box;
    // The floor is flat, so its four corners at height 0 bound all of it on the screen.
    for (const float x : {-Mode1Scene::kHalfWidth, Mode1Scene::kHalfWidth})
      for (const float z : {Mode1Scene::kNear, Mode1Scene::kFar}) box.Add(Viewport({x, 0.0f, z}));  // its floor
    // The slots stand in a row, so the two end ones bound the rest; here their middles count, not
    // their edges.
    for (const int i : {0, Mode1Scene::kSlots - 1}) box.Add(Viewport(Mode1Scene::SlotPosition(i)));
    EXPECT_GE(box.lo.x, 0.0f) << s.name;
    EXPECT_LE(box.hi.x, 1.0f) << s.name;
    EXPECT_GE(box.lo.y, 0.0f) << s.name;
    EXPECT_LE(box.hi.y, 1.0f) << s.name;
  }
}

}  // namespace
