/*
 * Checks CylindersApart, which tells whether two solid cylinders are separated by more than a gap.
 * Hand-made pairs of discs fix the expected answers, and random pairs are compared with a slow
 * distance measured by sampling. The answer may err in one direction only: calling close cylinders
 * apart is an error, while failing to recognise distant ones is tolerated up to a share.
 */
#include "engine/physics/ApartPairs.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using engine::physics_detail::CylinderPose;
using engine::physics_detail::CylindersApart;

namespace {

// Distance from a point to a solid cylinder.
float Distance(const glm::vec3& p, const CylinderPose& c) {
  // Splits the offset into a part along the axis, which must have unit length, and a part across
  // it. With radius 1 and half height 1, a point 4 across and 5 along is 3 and 4 outside, so 5
  // away. A point inside gives 0.
  const glm::vec3 d = p - c.centre;
  const float along = glm::dot(d, c.axis);
  const float across = glm::length(d - along * c.axis);
  const float out = std::max(0.0f, across - c.radius), beyond = std::max(0.0f, std::abs(along) - c.halfHeight);
  return std::sqrt(out * out + beyond * beyond);
}

// Nearest distance from a's surface, sampled on a fine grid, to b: never below the true distance.
float SampledDistance(const CylinderPose& a, const CylinderPose& b) {
  // The helper direction must not be nearly parallel to the axis, or the cross product would be
  // close to zero and could not be normalized.
  const glm::vec3 u =
      glm::normalize(glm::cross(a.axis, std::abs(a.axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
  const glm::vec3 v = glm::cross(a.axis, u);
  float best = 1e9f;
  constexpr int kAround = 96, kSteps = 12;
  for (int i = 0; i < kAround; ++i) {
    const float t = glm::two_pi<float>() * static_cast<float>(i) / kAround;
    const glm::vec3 out = std::cos(t) * u + std::sin(t) * v;
    for (int j = 0; j <= kSteps; ++j) {
      const float s = static_cast<float>(j) / kSteps;
      // 2 * s - 1 runs from -1 to 1, from one end of the side to the other.
      best = std::min(best, Distance(a.centre + out * a.radius + a.axis * (a.halfHeight * (2 * s - 1)), b));  // side
      for (float end : {-1.0f, 1.0f})
        best = std::min(best, Distance(a.centre + out * (a.radius * s) + a.axis * (a.halfHeight * end), b));  // faces
    }
  }
  return best;
}

// With radius 1.3 and half height 0.27, stacked discs touch at a height of 0.54 and discs side by
// side at 2.6.
CylinderPose Disc(glm::vec3 centre, glm::vec3 axis = {0, 1, 0}) { return {centre, glm::normalize(axis), 1.3f, 0.27f}; }

}  // namespace

TEST(ApartPairs, TellsTouchingAndSeparatedDiscs) {
  struct Case {
    const char* name;
    CylinderPose a, b;
    bool apart;
  } cases[] = {
      {"stacked, touching", Disc({0, 0, 0}), Disc({0.3f, 0.54f, 0}), false},
      {"stacked, a hand apart", Disc({0, 0, 0}), Disc({0.3f, 0.7f, 0}), true},
      {"side by side, rims touching", Disc({0, 0, 0}), Disc({2.6f, 0, 0}), false},
      {"side by side, apart", Disc({0, 0, 0}), Disc({2.7f, 0, 0}, {0, 1, 0.2f}), true},
      {"edge on, standing on the face", Disc({0, 0, 0}), Disc({0, 1.57f, 0}, {1, 0, 0}), false},
      {"edge on, above the face", Disc({0, 0, 0}), Disc({0, 1.7f, 0}, {1, 0, 0}), true},
      {"tilted, bounds overlapping, rims apart", Disc({0, 0, 0}, {1, 1, 0}), Disc({1.9f, 1.9f, 0}, {1, 1, 0}), true},
      {"same place", Disc({0, 0, 0}), Disc({0, 0, 0}, {0, 0, 1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CylindersApart(c.a, c.b, 0.03f), c.apart) << c.name;
    // The answer must not depend on the order of the pair.
    EXPECT_EQ(CylindersApart(c.b, c.a, 0.03f), c.apart) << c.name << ", the other way";
  }
}

TEST(ApartPairs, NeverCallsApartTwoCylindersCloserThanTheGap) {
  // A fixed seed repeats the same pairs, so a reported pair number can be found again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.1f, 1.5f);
  auto axis = [&] {
    glm::vec3 a{unit(rng), unit(rng), unit(rng)};
    return glm::length(a) < 1e-3f ? glm::vec3(0, 1, 0) : glm::normalize(a);
  };
  int apart = 0, provable = 0;
  for (int i = 0; i < 3000; ++i) {
    const CylinderPose a{{0, 0, 0}, axis(), size(rng), size(rng) * 0.5f};
    const CylinderPose b{glm::vec3(unit(rng), unit(rng), unit(rng)) * 3.0f, axis(), size(rng), size(rng) * 0.5f};
    const float gap = 0.05f;
    const float sampled = SampledDistance(a, b);
    if (CylindersApart(a, b, gap)) {
      ++apart;
      // Sampling never gives less than the true distance, so a sampled value within the gap proves
      // that the pair really is too close.
      ASSERT_GT(sampled, gap) << "pair " << i;
    }
    // Half a unit is ten times the gap, so borderline pairs do not count as ones that should be
    // recognised.
    if (sampled > 0.5f) ++provable;
  }
  // Most clearly separated pairs are caught, or the test would skip nothing.
  EXPECT_GT(apart, provable / 2);
}
