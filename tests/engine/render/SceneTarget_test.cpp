#include "engine/render/SceneTarget.h"

#include <gtest/gtest.h>

using engine::SceneTarget;

TEST(SceneTarget, LargeViewsAreDrawnSmallerInTheirOwnShape) {
  struct Case {
    glm::ivec2 view, drawn;
  } cases[] = {
      {{540, 960}, {540, 960}},                                  // the phone-sized window as it is
      {{800, 1400}, {800, 1400}},                                // a little over the budget: not worth the blur
      {{1080, 1920}, {720, 1280}},                               // a full-HD phone: two thirds
      {{2160, 3840}, {720, 1280}}, {{1920, 1080}, {1280, 720}},  // landscape keeps its shape
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneTarget::SizeFor(c.view.x, c.view.y), c.drawn) << c.view.x << "x" << c.view.y;
}
