/*
 * Checks the art package from both ends: the one the asset step built, and small ones that
 * content::WriteArtPack writes into a scratch folder. The shipped test holds ArtPack::Shipped
 * against the model table and the list of interface pictures. The scratch test maps a package in
 * art.json, packs it, opens the result with ArtPack and reads ids, credit and pictures back. Log
 * lines are counted because asking for an absent picture gives an empty image and a message, while
 * a bad index throws ArtPackError.
 */
#include "content/art/ArtPack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "content/Assets.h"
#include "content/art/EmojiArt.h"
#include "support/LogCapture.h"

using content::ArtPack;
using content::ArtPackError;

namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch art package holding one real 3x2 picture, and a folder to pack it into.
class ArtPackFolder : public ::testing::Test {
 protected:
  ArtPackFolder() {
    std::filesystem::create_directories(dir_ / "node_modules/pkg/img");
    std::filesystem::copy_file(std::filesystem::path(KELVORA_TEST_FIXTURES) / "images/rgb-3x2.png",
                               dir_ / "node_modules/pkg/img/one.png");
    // Model 2 is mapped to a file that is never created, so the mapping loads but packing model 2
    // fails. The temporary stream closes at the end of the statement, so the text is on disk
    // before Art() reads it.
    std::ofstream(dir_ / "art.json") << R"({"package": "pkg", "folder": "img", "credit": "by someone",
        "models": [{"id": 1, "file": "one.png"}, {"id": 2, "file": "gone.webp"}]})";
  }
  ~ArtPackFolder() override { std::filesystem::remove_all(dir_); }
  content::EmojiArt Art() const { return content::EmojiArt(dir_ / "art.json", dir_ / "node_modules"); }
  // This initializer runs before the constructor body, which already needs the path. Process id
  // and test name keep tests that run side by side out of each other's folder.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("kelvora-pack-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

}  // namespace

TEST(ShippedArtPack, HoldsEveryModelOfTheTableAndEveryInterfacePictureAtItsDrawnSize) {
  const ArtPack* pack = ArtPack::Shipped();
  ASSERT_NE(pack, nullptr) << "the asset step has not run";
  std::ifstream in(std::filesystem::path(content::AssetsDir()) / "GameData/modelList.json");
  for (const auto& model : nlohmann::json::parse(in)) EXPECT_TRUE(pack->HasModel(model.at("id").get<int>()));
  EXPECT_EQ(pack->ModelSize(1), glm::ivec2(content::kModelSide));
  EXPECT_EQ(pack->ModelSize(-1), glm::ivec2(0));
  const engine::Image face = pack->Model(1);
  EXPECT_EQ(face.width, content::kModelSide);
  EXPECT_EQ(face.height, content::kModelSide);
  EXPECT_GT(face.Pixel(64, 64).a, 200) << "a picture, not an empty square";
  LogCapture log;
  for (const content::PackedPicture& p : content::InterfacePictures()) {
    const engine::Image picture = pack->Picture(p.file);
    // The longer side must match the listed side, so the picture keeps its proportions.
    EXPECT_EQ(std::max(picture.width, picture.height), p.side) << p.file;
  }
  EXPECT_EQ(log.count(), 0u) << log.joined();
  EXPECT_FALSE(pack->credit().empty());
}

TEST_F(ArtPackFolder, PacksTheMappedModelsReproduciblyAndNeverScalesUp) {
  const content::EmojiArt art = Art();
  // The fixture puts one.png only in the img folder, so the second entry names nothing readable.
  const content::PackedPicture small[] = {{"one.png", 2}, {"../one.png", 8}};
  EXPECT_THROW(content::WriteArtPack(art, {1}, small, dir_ / "a"), ArtPackError)
      << "an unreadable picture stops the step";
  EXPECT_THROW(content::WriteArtPack(art, {1, 2}, {}, dir_ / "a"), ArtPackError) << "a mapped file that is gone";

  const content::PackedPicture pictures[] = {{"one.png", 2}};
  // The repeated 1 is packed once, and the unmapped 5 is returned to the caller instead of
  // throwing, unlike model 2 above, which is mapped but has no file.
  EXPECT_EQ(content::WriteArtPack(art, {1, 5, 1}, pictures, dir_ / "a"), std::vector<int>{5}) << "5 is not mapped";
  // Other order and no duplicate, yet the bytes must match: the output depends on the set of ids,
  // not on how they were passed.
  content::WriteArtPack(art, {5, 1}, pictures, dir_ / "b");
  for (const char* file : {"index.json", "pictures.pack"})
    EXPECT_EQ(Bytes(dir_ / "a" / file), Bytes(dir_ / "b" / file)) << file << " differs between two runs";

  const ArtPack pack(dir_ / "a");
  EXPECT_EQ(pack.credit(), "by someone");
  EXPECT_EQ(pack.modelIds(), std::vector<int>{1});
  const engine::Image one = pack.Model(1);
  EXPECT_EQ(one.width, 3) << "smaller than the packed side: kept as it is";
  EXPECT_EQ(one.height, 2);
  const engine::Image scaled = pack.Picture("one.png");
  // 3x2 brought to a longer side of 2 is 2 by 1.33, stored as 2x1.
  EXPECT_EQ(scaled.width, 2);
  EXPECT_EQ(scaled.height, 1);

  LogCapture log;
  EXPECT_TRUE(pack.Model(5).empty());
  // The second request for model 5 must stay silent, so three requests leave two lines.
  EXPECT_TRUE(pack.Model(5).empty());
  EXPECT_TRUE(pack.Picture("other.webp").empty());
  ASSERT_EQ(log.count(), 2u) << "one line per missing picture: " << log.joined();
  EXPECT_NE(log.lines()[0].find("model 5"), std::string::npos);
}

TEST_F(ArtPackFolder, ABrokenIndexIsRefusedWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not a valid art index"},
      {R"({"format": 9, "models": {}, "pictures": {}})", "another format"},
      {R"({"format": 1, "models": {"x": {}}, "pictures": {}})", "not a valid art index"},
  };
  for (const auto& [text, reason] : cases) {
    // Opening the stream truncates index.json, so each case replaces the one before.
    std::ofstream(dir_ / "index.json") << text;
    try {
      ArtPack pack(dir_);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ArtPackError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << text << " -> " << e.what();
    }
  }
  EXPECT_THROW(ArtPack(dir_ / "none"), ArtPackError);
}
