// The heap object's own rules: the fan's direction and the sizes from the mesh bounds.
#include <cmath>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/play/Emoji.h"

// Every push points upward, at most 70 degrees from straight up, and keeps its own heading.
TEST(HeapObject, TheFanPushesUpwardWithinSeventyDegreesOfUp) {
  engine::Random::Seed(3);
  const float minUp = std::cos(glm::radians(70.0f)) - 1e-4f;
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 r{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                      engine::Random::Range(-1.0f, 1.0f)};
    if (glm::length(r) < 1e-3f) continue;
    const glm::vec3 d = Emoji::FanDirection(r);
    ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f);
    ASSERT_GE(d.y, minUp) << "push " << i << " points below the allowed cone";
    const glm::vec2 flat{r.x, r.z};
    if (glm::length(flat) > 1e-3f && glm::length(glm::vec2(d.x, d.z)) > 1e-3f) {
      ASSERT_GT(glm::dot(glm::normalize(flat), glm::normalize(glm::vec2(d.x, d.z))), 0.999f) << "heading changed";
    }
  }
}

TEST(HeapObject, SizesFollowTheMeshAndStayAboveZeroForLargeMeshes) {
  struct Case {
    float edge, pre, click;
  };
  const Case cases[] = {{2.0f, 1.3f, 0.55f}, {4.0f, 1.0f, 0.45f}, {1.0f, 1.45f, 0.6f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Emoji::PreSizeFor(c.edge), c.pre, 1e-5f) << c.edge;
    EXPECT_NEAR(Emoji::ClickSizeFor(c.edge), c.click, 1e-5f) << c.edge;
  }
  for (float edge : {12.0f, 30.0f, 500.0f}) {
    EXPECT_GT(Emoji::PreSizeFor(edge), 0.0f) << edge;
    EXPECT_GT(Emoji::ClickSizeFor(edge), 0.0f) << edge;
  }
}
