#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ImagePage.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"

using namespace engine::ui;

namespace {
glm::u8vec4 At(const Sprite& s, int x, int y) { return s.page->Pixel(s.pixels.x + x, s.pixels.y + y).value(); }
int AlphaAt(const Sprite& s, int x, int y) { return At(s, x, y).a; }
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
  const glm::u8vec4 px = At(button, w / 2, 3);
  EXPECT_LE(px.r, px.a);
}

TEST(SpriteAtlas, PicturesAreAddedAndReplacedByName) {
  SpriteAtlas atlas;
  std::vector<std::uint8_t> red(4 * 4 * 4);
  for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 128;
  const Sprite* a = atlas.Add("emoji/1001", 4, 4, red);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(atlas.Find("emoji/1001"), a);
  const glm::u8vec4 px = At(*a, 0, 0);
  EXPECT_EQ(px.r, 128);  // stored premultiplied
  EXPECT_EQ(px.a, 128);
  // Uv of the sprite's bottom-left is its last row on the page.
  EXPECT_FLOAT_EQ(a->UV({0, 0}).y, static_cast<float>(a->pixels.y + 4) / static_cast<float>(a->page->height));

  const engine::Image bigger = engine::Image::Filled(8, 8, {255, 255, 255, 255});
  const Sprite* b = atlas.Add("emoji/1001", bigger);
  EXPECT_EQ(b, a);  // holders of the old pointer see the new picture
  EXPECT_EQ(b->pixelSize(), glm::vec2(8, 8));

  EXPECT_EQ(atlas.Add("bad", 4, 4, std::vector<std::uint8_t>(10)), nullptr);
  // The small first page takes what fits; a wider picture opens a full page.
  EXPECT_EQ(a->page->width, SpriteAtlas::kFirstPageSize);
  const int wide = SpriteAtlas::kFirstPageSize + 100;
  const Sprite* w = atlas.Add("banner", wide, 2, std::vector<std::uint8_t>(static_cast<std::size_t>(wide) * 2 * 4));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->page->width, SpriteAtlas::kPageSize);
  EXPECT_EQ(
      atlas.Add("huge", SpriteAtlas::kPageSize + 1, 1, std::vector<std::uint8_t>((SpriteAtlas::kPageSize + 1) * 4)),
      nullptr);
}

TEST(SpriteAtlas, ADeferredPictureIsMadeOnceWhenFirstAskedFor) {
  SpriteAtlas atlas;
  int made = 0;
  atlas.AddDeferred("order_7", [&made] {
    ++made;
    return engine::Image::Filled(6, 6, {255, 0, 0, 255});
  });
  atlas.AddDeferred("order_7", [] { return engine::Image::Filled(2, 2, {0, 0, 0, 255}); });  // the first stays
  EXPECT_TRUE(atlas.Has("order_7"));
  EXPECT_EQ(made, 0);
  EXPECT_EQ(atlas.names().size(), 1u);  // the white square only: nothing placed yet

  const Sprite* s = atlas.Find("order_7");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pixelSize(), glm::vec2(6, 6));
  EXPECT_EQ(atlas.Find("order_7"), s);
  EXPECT_EQ(made, 1);

  // A picture added under a deferred name wins, and the maker never runs.
  atlas.AddDeferred("order_8", [&made] {
    ++made;
    return engine::Image::Filled(6, 6, {255, 0, 0, 255});
  });
  atlas.Add("order_8", engine::Image::Filled(3, 3, {0, 255, 0, 255}));
  EXPECT_EQ(atlas.Find("order_8")->pixelSize(), glm::vec2(3, 3));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(atlas.Find("order_9"), nullptr);
  EXPECT_FALSE(atlas.Has("order_9"));
}

TEST(SpriteAtlas, APictureKeepsItsRowOrderAndItsEdgesRepeatIntoThePadding) {
  SpriteAtlas atlas;
  // Two columns, two rows: red and green on top, blue and white below.
  const std::vector<std::uint8_t> quad{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const Sprite* s = atlas.Add("quad", 2, 2, quad);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(*s, 0, 0), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(At(*s, 1, 0), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(At(*s, 0, 1), glm::u8vec4(0, 0, 255, 255));
  for (int k = 1; k <= SpriteAtlas::kPadding; ++k) {
    EXPECT_EQ(At(*s, -k, -k), At(*s, 0, 0));
    EXPECT_EQ(At(*s, 1 + k, 1), At(*s, 1, 1));
    EXPECT_EQ(At(*s, 0, 1 + k), At(*s, 0, 1));
  }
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
