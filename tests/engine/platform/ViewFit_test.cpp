#include "engine/platform/ViewFit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
  const char* name;
  glm::ivec2 framebuffer;
  glm::ivec4 view;  // x, y, width, height
};

// The desktop window and the browser's canvas both place the portrait game view this way.
TEST(ViewFit, TheLargestCentredPortraitViewWithBarsOnTheSpareSides) {
  const float portrait = 9.0f / 16.0f;
  const FitCase cases[] = {
      {"exact", {1080, 1920}, {0, 0, 1080, 1920}},
      {"landscape: bars left and right", {1920, 1080}, {656, 0, 608, 1080}},
      {"tall phone: bars above and below", {1080, 2400}, {0, 240, 1080, 1920}},
      {"odd spare pixel goes right", {405, 719}, {0, 0, 404, 719}},
      {"minimised", {0, 0}, {0, 0, 0, 0}},
      {"a sliver still gets a pixel", {1, 1000}, {0, 499, 1, 2}},
  };
  for (const FitCase& c : cases) EXPECT_EQ(engine::FitView(c.framebuffer, portrait), c.view) << c.name;
}

}  // namespace
