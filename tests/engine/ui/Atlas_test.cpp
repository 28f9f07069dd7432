#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ImagePage.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"

using namespace engine::ui;

namespace {
int AlphaAt(const Sprite& s, int x, int y) { return s.page->at(s.pixels.x + x, s.pixels.y + y)[3]; }
}  // namespace

TEST(SpriteAtlas, DrawnShapesKeepTheirSlicesAndArePremultiplied) {
  SpriteAtlas atlas;
  const Sprite* white = atlas.Find(SpriteAtlas::kWhite);
  ASSERT_NE(white, nullptr);
  EXPECT_GT(white->pixels.z, 0);

  // A button: rounded, rimmed, with a lip, a drop shadow and a gloss.
  BoxStyle style;
  style.size = {112, 112};
  style.radius = 40;
  style.fillTop = HexColor("#8BE86F");
  style.fillBottom = HexColor("#3DB83A");
  style.borderWidth = 5;
  style.borderColor = style.lipColor = HexColor("#2A8A2A");
  style.lipHeight = 9;
  style.shadowOffset = {0, -6};
  style.shadowBlur = 8;
  style.shadowColor = HexColor("#00000040");
  style.gloss = 0.35f;
  ASSERT_NE(atlas.AddPainted("button", PaintBox(style)), nullptr);
  const Sprite& button = *atlas.Find("button");
  const int w = button.pixels.z, h = button.pixels.w;
  // Opaque in the middle, clear in the very corner (rounded and inside the shadow room).
  EXPECT_EQ(AlphaAt(button, w / 2, h / 2), 255);
  EXPECT_EQ(AlphaAt(button, 0, 0), 0);
  EXPECT_GT(button.border.x, button.outset.x);  // the slice keeps the whole rounded corner
  EXPECT_EQ(button.nativeSize(), glm::vec2(112, 112));
  // Premultiplied: no pixel is brighter than its alpha.
  const std::uint8_t* px = button.page->at(button.pixels.x + w / 2, button.pixels.y + 3);
  EXPECT_LE(px[0], px[3]);
}

TEST(SpriteAtlas, PicturesAreAddedAndReplacedByName) {
  SpriteAtlas atlas;
  std::vector<std::uint8_t> red(4 * 4 * 4);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 128;
  const Sprite* a = atlas.Add("emoji/1001", 4, 4, red);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(atlas.Find("emoji/1001"), a);
  const std::uint8_t* px = a->page->at(a->pixels.x, a->pixels.y);
  EXPECT_EQ(px[0], 128);  // stored premultiplied
  EXPECT_EQ(px[3], 128);
  // Uv of the sprite's bottom-left is its last row on the page.
  EXPECT_FLOAT_EQ(a->UV({0, 0}).y, static_cast<float>(a->pixels.y + 4) / SpriteAtlas::kPageSize);

  const engine::Image bigger = engine::Image::Filled(8, 8, {255, 255, 255, 255});
  const Sprite* b = atlas.Add("emoji/1001", bigger);
  EXPECT_EQ(b, a);  // holders of the old pointer see the new picture
  EXPECT_EQ(b->pixelSize(), glm::vec2(8, 8));

  EXPECT_EQ(atlas.Add("bad", 4, 4, std::vector<std::uint8_t>(10)), nullptr);
  EXPECT_EQ(atlas.Add("huge", SpriteAtlas::kPageSize + 1, 1,
                      std::vector<std::uint8_t>((SpriteAtlas::kPageSize + 1) * 4)),
            nullptr);
}

TEST(SpriteAtlas, AFullPageOpensAnother) {
  SpriteAtlas atlas;
  const std::vector<std::uint8_t> art(256 * 256 * 4, 200);
  const std::size_t before = atlas.pages().size();
  // 64 pictures of 256 (plus padding) do not fit on one 2048 page.
  for (int i = 0; i < 64; ++i) ASSERT_NE(atlas.Add("art" + std::to_string(i), 256, 256, art), nullptr);
  EXPECT_GT(atlas.pages().size(), before);
  EXPECT_NE(atlas.Find("art0")->page, atlas.Find("art63")->page);
}

TEST(ShelfPacker, BoxesNeverOverlapAndFullPagesSaySo) {
  ShelfPacker packer(100, 100);
  std::vector<glm::ivec4> placed;
  for (int i = 0; i < 40; ++i) {
    const int w = 10 + (i * 7) % 25, h = 8 + (i * 5) % 20;
    if (auto at = packer.Insert(w, h)) placed.push_back({at->x, at->y, w, h});
  }
  ASSERT_GT(placed.size(), 5u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const glm::ivec4 a = placed[i];
    EXPECT_LE(a.x + a.z, 100);
    EXPECT_LE(a.y + a.w, 100);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const glm::ivec4 b = placed[j];
      const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
      EXPECT_TRUE(apart) << i << " " << j;
    }
  }
  EXPECT_FALSE(packer.Insert(101, 1));
}
