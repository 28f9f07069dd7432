/*
 * Draws all random numbers from one shared generator, seeded from the clock on first use, so that
 * Seed can make a run repeatable.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

struct Source {
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937_64 engine{seed};
};

Source& source() {
  static Source s;
  return s;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
  source().seed = seed;
  source().engine.seed(seed);
}

std::uint64_t Random::seed() { return source().seed; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2. An
  // empty range returned above without drawing.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(source().engine);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(source().engine);
}

float Random::value() { return Range(0.0f, 1.0f); }

std::mt19937_64& Random::generator() { return source().engine; }

}  // namespace engine
