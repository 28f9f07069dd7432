/*
 * Checks that GifImage plays a real animated icon fetched from a local development server, and
 * that it refuses broken or oversized data. Bytes go either straight to DecodeGif, which throws on
 * bad input, or through Play, which reports success by calling its callback.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/image/Gif.h"
#include "engine/net/WebRequest.h"
#include "game/ads/GifImage.h"
#include "support/EngineFixture.h"
#include "tests/engine/net/DevServerProcess.h"

namespace {

// Turns the asynchronous request into a blocking one by pumping until the callback has run. The
// callback writes to locals by reference, and the body is copied out. EXPECT is used because
// ASSERT cannot be used in a function that returns a value.
std::vector<std::uint8_t> Fetch(DevServerProcess& server, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  bool done = false;
  engine::WebRequest::Get(server.Url(path), 3, [&](const engine::WebResponse& r) {
    bytes.assign(r.body.begin(), r.body.end());
    done = true;
  });
  EXPECT_TRUE(DevServerProcess::PumpUntil([&] { return done; }));
  return bytes;
}

// A GIF header announcing a 5000 x 5000 picture, and nothing after it.
std::vector<std::uint8_t> HugeHeader() {
  return {'G', 'I', 'F', '8', '9', 'a', 0x88, 0x13, 0x88, 0x13, 0x00, 0x00, 0x00, 0x3B};
}

using GifTest = EngineTest;

TEST_F(GifTest, AnAnimatedIconFlipsThroughItsFrames) {
  DevServerProcess server;
  const auto bytes = Fetch(server, "/promo/pictures/com.tallowbyte.skyhop_gif.gif");
  auto* view = engine::GameObject::Create("gif")->AddComponent<GifImage>();
  auto* image = view->gameObject().AddComponent<engine::ui::Image>();
  bool ready = false;
  view->Play(bytes, "test:gif", [&] { ready = true; });
  // No frame runs between Play and this check, so the callback must fire before Play returns.
  ASSERT_TRUE(ready);
  EXPECT_EQ(view->frameCount(), 12u);
  const engine::ui::Sprite* first = image->sprite();
  Advance(0.1);
  EXPECT_NE(image->sprite(), first);
}

TEST_F(GifTest, DamagedOrOversizedPicturesAreRefused) {
  DevServerProcess server;
  auto cut = Fetch(server, "/promo/pictures/com.tallowbyte.skyhop_gif.gif");
  // Keeps a genuine beginning but drops the rest, so the data is recognisable as a GIF and fails
  // only later.
  cut.resize(40);
  std::ifstream in(std::filesystem::path(KELVORA_TEST_FIXTURES) / "images/many-frames.gif", std::ios::binary);
  const std::vector<std::uint8_t> manyFrames(std::istreambuf_iterator<char>(in), {});
  // Each of the four inputs is tried both ways: DecodeGif must throw ImageError, while Play must
  // let no exception out, leave its callback uncalled and not be playing.
  for (const auto& bytes : {HugeHeader(), cut, std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, manyFrames}) {
    EXPECT_THROW(engine::DecodeGif(bytes), engine::ImageError);
    auto* view = engine::GameObject::Create("gif")->AddComponent<GifImage>();
    view->gameObject().AddComponent<engine::ui::Image>();
    bool ready = false;
    view->Play(bytes, "test:bad", [&] { ready = true; });
    EXPECT_FALSE(ready);
    EXPECT_FALSE(view->playing());
  }
}

}  // namespace
