#include <cmath>

#include "tests/engine/ui/UITest.h"

using engine::Screen;
using namespace engine::ui;

namespace {
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}
}  // namespace

using CanvasLayout = UITest;

TEST_F(CanvasLayout, ScalesToFitTheReferenceResolution) {
  struct Case {
    int w, h;
    float scale;
    glm::vec2 size;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f, {1080, 1920}},  // the reference phone
      {540, 960, 0.5f, {1080, 1920}},    // the default window
      {1080, 2400, 1.0f, {1080, 2400}},  // a taller phone gets more height
      {1440, 2560, 4.0f / 3.0f, {1080, 1920}},
      {1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},  // a tablet gets more width
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
    ExpectRect(canvas->gameObject().GetComponent<RectTransform>()->worldRect(), {0, 0}, c.size);
  }
}

TEST_F(CanvasLayout, AnchorsPivotsAndScalesPlaceElements) {
  Canvas* canvas = MakeCanvas();
  // A top bar that stretches across, 200 high, 20 in from each side.
  RectTransform* bar = Node("bar", *canvas, {0, 0}, {-40, 200});
  bar->anchorMin = {0, 1};
  bar->anchorMax = {1, 1};
  bar->pivot = {0.5f, 1};
  ExpectRect(bar->worldRect(), {20, 1720}, {1060, 1920});

  // A child anchored at the bar's bottom-left corner, pivot at its own corner.
  RectTransform* icon = Node("icon", *bar, {10, 10}, {80, 60});
  icon->anchorMin = icon->anchorMax = icon->pivot = {0, 0};
  ExpectRect(icon->worldRect(), {30, 1730}, {110, 1790});

  // Scaling the bar around its pivot (top centre) scales and moves what is inside.
  bar->transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(bar->worldRect(), {280, 1820}, {800, 1920});
  ExpectRect(icon->worldRect(), {285, 1825}, {325, 1855});
  // The icon's middle, in its own unscaled units from its bottom-left pivot.
  EXPECT_NEAR(icon->CanvasToLocal({305, 1840}).x, 40.0f, 1e-3f);
  EXPECT_NEAR(icon->CanvasToLocal({305, 1840}).y, 30.0f, 1e-3f);
  EXPECT_NEAR(icon->LocalToCanvas({40, 30}).x, 305.0f, 1e-3f);

  // The canvas follows the screen; anchored elements follow the canvas.
  Screen::SetSize(1080, 2400);
  bar->transform().SetLocalScale({1, 1, 1});
  ExpectRect(bar->worldRect(), {20, 2200}, {1060, 2400});
}

TEST_F(CanvasLayout, StretchedElementsFollowTheirParentAndFlipWithNegativeScale) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = Node("panel", *canvas, {0, 0}, {600, 400});
  RectTransform* fill = Node("fill", *panel, {0, 0}, {0, 0});
  fill->Stretch();
  ExpectRect(fill->worldRect(), {240, 760}, {840, 1160});
  panel->transform().SetLocalScale({-1, 1, 1});
  ExpectRect(fill->worldRect(), {240, 760}, {840, 1160});
  EXPECT_EQ(fill->size(), glm::vec2(600, 400));
}
