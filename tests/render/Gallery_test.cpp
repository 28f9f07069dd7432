// The screen gallery keeps the look honest: a handful of its shots, made again the way
// scripts/screens makes them (fixed seeds, stored-settings fixtures, a fixed frame step, software
// GL), still match the committed pictures in docs/screens, within a tolerance for the driver.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/image/Image.h"

namespace {

namespace fs = std::filesystem;

// A channel further off than this counts the pixel as changed; a shot may change this share of
// its pixels (anti-aliasing, driver rounding) before it counts as a different screen. A moved
// row of buttons or a banner over the tray changes several times as many.
constexpr int kChannelSlack = 40;
constexpr double kChangedShare = 0.015;

double ChangedShare(const engine::Image& a, const engine::Image& b) {
  long changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const glm::ivec4 d = glm::abs(glm::ivec4(a.Pixel(x, y)) - glm::ivec4(b.Pixel(x, y)));
      if (std::max({d.r, d.g, d.b}) > kChannelSlack) ++changed;
    }
  return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

class Gallery : public ::testing::Test {};

TEST_F(Gallery, ShotsMatchTheCommittedPictures) {
  const fs::path root(KELVORA_SOURCE_DIR);
  const fs::path out = fs::temp_directory_path() / fmt::format("kelvora-gallery-{}", ::getpid());
  const char* shots[] = {"consent", "home", "level1-tutorial", "level12", "item-shop", "win"};
  std::string names;
  for (const char* s : shots) names += std::string(" ") + s;
  const std::string command = fmt::format("KELVORA='{}' '{}' '{}'{} >/dev/null", KELVORA_GAME,
                                          (root / "scripts/screens").string(), out.string(), names);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* s : shots) {
    const std::string file = std::string(s) + ".png";
    const engine::Image made = engine::LoadPng(out / file);
    const engine::Image kept = engine::LoadPng(root / "docs/screens" / file);
    ASSERT_EQ(made.width, kept.width) << file;
    ASSERT_EQ(made.height, kept.height) << file;
    EXPECT_LE(ChangedShare(made, kept), kChangedShare)
        << file << " differs from docs/screens; the new shot is " << (out / file).string()
        << " (scripts/screens regenerates the gallery when the change is meant)";
  }
  if (!HasFailure()) fs::remove_all(out);
}

}  // namespace
