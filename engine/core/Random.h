#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of a run. Seeded from the clock unless a seed is given, so a
// seeded run replays exactly.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t seed();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static std::mt19937_64& generator();
};

}  // namespace engine
