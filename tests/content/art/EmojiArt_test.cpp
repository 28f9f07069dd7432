/*
 * Checks EmojiArt, which reads a JSON mapping from model ids to picture files inside an npm
 * package folder. The shipped mapping, opened by SourceArt from the source tree, is compared with
 * the game's model list, first by id and then by whether each file is installed. Faulty mappings
 * are written to a scratch folder and must be refused with an EmojiArtError that gives the reason.
 * The placeholder picture needs no mapping and is judged by its alpha at chosen pixels.
 */
#include "content/art/EmojiArt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/Assets.h"

using content::EmojiArt;
using content::EmojiArtError;

namespace {

std::set<int> ShippedModelIds() {
  std::ifstream in(std::filesystem::path(content::AssetsDir()) / "GameData/modelList.json");
  const nlohmann::json models = nlohmann::json::parse(in);
  std::set<int> ids;
  // An entry without an integer id throws here and fails the test, so it cannot drop out of the
  // comparison unnoticed.
  for (const auto& m : models) ids.insert(m.at("id").get<int>());
  return ids;
}

// A scratch folder for mapping files.
class EmojiArtFolder : public ::testing::Test {
 protected:
  EmojiArtFolder() { std::filesystem::create_directories(dir_); }
  ~EmojiArtFolder() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Mapping(const std::string& text) {
    std::ofstream(dir_ / "art.json") << text;
    return dir_ / "art.json";
  }
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("kelvora-art-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace

EmojiArt SourceArt() {
  const std::filesystem::path source(KELVORA_SOURCE_DIR);
  return EmojiArt(source / "assets/emoji-art.json", source / "node_modules");
}

TEST(ShippedEmojiArt, MapsExactlyTheModelsOfTheModelList) {
  const EmojiArt art = SourceArt();
  const std::set<int> models = ShippedModelIds();
  // Without this, an empty list and an empty mapping would compare as equal.
  ASSERT_FALSE(models.empty());
  // The two iterators come from separate calls, so modelIds() has to return a reference to one
  // container, not a copy.
  const std::set<int> mapped(art.modelIds().begin(), art.modelIds().end());
  EXPECT_EQ(mapped, models);
  // The set hides repeated ids; equal sizes show that the mapping lists none twice.
  EXPECT_EQ(art.modelIds().size(), mapped.size());
  EXPECT_FALSE(art.credit().empty());
  EXPECT_TRUE(std::filesystem::exists(art.licenseFile())) << art.licenseFile();
}

TEST(ShippedEmojiArt, EveryMappedFileIsInTheInstalledPackage) {
  const EmojiArt art = SourceArt();
  if (!std::filesystem::exists(art.artDir())) GTEST_SKIP() << "npm packages are not installed (scripts/setup)";
  for (int id : ShippedModelIds()) {
    // Stops at an unmapped id, so PathOf is only asked about ids the mapping holds.
    ASSERT_TRUE(art.Has(id)) << id;
    EXPECT_TRUE(std::filesystem::is_regular_file(art.PathOf(id))) << "model " << id << ": " << art.PathOf(id);
  }
}

TEST_F(EmojiArtFolder, BrokenMappingsAreRefusedWithTheReason) {
  // Entries are counted from 0 in the messages. The cases with "..", or with a folder starting at
  // the root, would lead out of the package folder, and must be refused for the file, the package
  // name, the folder and the license alike.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "is not valid JSON"},
      {R"({"package": "pkg"})", "needs a \"package\" text and a \"models\" list"},
      {R"({"package": "pkg", "models": [{"id": "1", "file": "a.webp"}]})", "model entry 0 needs an integer \"id\""},
      {R"({"package": "pkg", "models": [{"id": 1, "file": "../../secret.webp"}]})", "not a plain .webp or .png"},
      {R"({"package": "pkg", "models": [{"id": 1, "file": "a.exe"}]})", "not a plain .webp or .png"},
      {R"({"package": "../pkg", "models": []})", "bad package name"},
      {R"({"package": "pkg", "folder": "/etc", "models": []})", "bad folder"},
      {R"({"package": "pkg", "models": [], "license": "../x.txt"})", "\"license\" must name a file"},
      {R"({"package": "pkg", "models": [{"id": 1, "file": "a.webp"}, {"id": 1, "file": "b.webp"}]})",
       "model 1 is mapped twice"},
  };
  for (const auto& [text, reason] : cases) {
    try {
      // The node_modules folder is never created here, so the refusal has to come from the
      // mapping's text.
      EmojiArt art(Mapping(text), dir_ / "node_modules");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const EmojiArtError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << text << " -> " << e.what();
    }
  }
  EXPECT_THROW(EmojiArt(dir_ / "none.json", dir_), EmojiArtError);
}

TEST(EmojiArtPlaceholder, IsARoundTokenOnATransparentSquare) {
  const engine::Image img = EmojiArt::Placeholder(7, 64);
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.Pixel(0, 0).a, 0);
  EXPECT_EQ(img.Pixel(32, 32).a, 255);
  // Along this column the centre is at 32: 30 pixels away is clear and 26 pixels away is opaque,
  // so the token's edge lies between the two.
  EXPECT_EQ(img.Pixel(32, 2).a, 0) << "round, not square";
  EXPECT_EQ(img.Pixel(32, 6).a, 255);
}
