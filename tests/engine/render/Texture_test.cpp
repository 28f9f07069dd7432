#include "engine/render/gl/Texture.h"

#include <gtest/gtest.h>

#include <vector>

using engine::gl::Texture;

TEST(Texture, ADeferredTextureMakesItsPixelsOnlyWhenFirstNeeded) {
  int made = 0;
  // Two rows, top red, bottom blue.
  auto texture = Texture::Deferred(1, 2, true, [&made] {
    ++made;
    return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255};
  });
  texture->Bind();  // no GL context in unit tests: nothing is drawn, nothing is made
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(texture->PixelBeforeUpload(0, 0).has_value());

  const std::uint8_t green[4] = {0, 255, 0, 255};
  texture->Update(0, 1, 1, 1, green);  // writing into it needs its pixels first
  EXPECT_EQ(made, 1);
  EXPECT_EQ(texture->PixelBeforeUpload(0, 0), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(texture->PixelBeforeUpload(0, 1), glm::u8vec4(0, 255, 0, 255));
  texture->Update(0, 0, 1, 1, green);
  EXPECT_EQ(made, 1) << "made once";

  auto wrong = Texture::Deferred(2, 2, false, [] { return std::vector<std::uint8_t>(4, 255); });
  wrong->Update(5, 5, 1, 1, green);  // outside: only makes it
  EXPECT_EQ(wrong->PixelBeforeUpload(1, 1), glm::u8vec4(0)) << "pixels of another size leave it clear";
}

TEST(Texture, ATextureMadeWithoutPixelsHoldsOnlyWhatIsWrittenTheLastWriteWinning) {
  auto page = Texture::FromRGBA(64, 64, nullptr, false);
  const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  const std::uint8_t blue[4] = {0, 0, 255, 255};
  page->Update(10, 20, 2, 2, red.data());
  page->Update(11, 21, 1, 1, blue);
  page->Update(63, 63, 2, 2, red.data());  // clipped to its one pixel on the page
  EXPECT_EQ(page->PixelBeforeUpload(10, 20), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(page->PixelBeforeUpload(11, 21), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(page->PixelBeforeUpload(10, 21), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(page->PixelBeforeUpload(63, 63), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(page->PixelBeforeUpload(12, 20), glm::u8vec4(0)) << "nothing written there";
  EXPECT_FALSE(page->PixelBeforeUpload(64, 0).has_value());
}
