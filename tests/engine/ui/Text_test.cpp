/*
 * Checks text from raw bytes to mesh: UTF-8 decoding, measuring, glyph distance fields, line
 * breaking, and finally the Text component on a canvas. The plain TEST cases call the decoder,
 * Font and TextLayout directly, while the UIText cases need the UITest fixture for its canvas and
 * screen. Tests that take a font from Font::Get assert it is not null first, so a machine without
 * the fonts gets a failed assertion instead of a crash.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMesh.h"
#include "tests/engine/ui/UITest.h"

using namespace engine::ui;

TEST(TextLayout, DecodesUtf8AndMarksBrokenBytes) {
  EXPECT_EQ(DecodeUtf8("Aé€😀"), U"Aé€😀");
  // 0xFF never occurs in valid UTF-8. The literal is split because b is a hex digit and would
  // otherwise be read as part of the \x escape.
  EXPECT_EQ(DecodeUtf8("a\xff"
                       "b"),
            U"a\uFFFDb");
  // These are the first two bytes of a three-byte sequence; each stranded byte yields its own
  // U+FFFD, so two are expected, not one.
  EXPECT_EQ(DecodeUtf8("\xe2\x82"), U"\uFFFD\uFFFD");  // cut short at the end
}

TEST(TextLayout, MeasuresWithTheInstalledFont) {
  Font* font = Font::Get(FontStyle::Bold);
  ASSERT_NE(font, nullptr) << "fonts-comfortaa or fonts-dejavu-core must be installed";
  const float ii = TextLayout::Measure(font, U"ii", 48);
  const float ww = TextLayout::Measure(font, U"WW", 48);
  EXPECT_GT(ii, 0);
  EXPECT_GT(ww, ii);
  EXPECT_NEAR(TextLayout::Measure(font, U"WW", 96), 2 * ww, 0.01f);  // linear in size
  EXPECT_GT(font->LineHeight(48), 48 * 0.9f);
  EXPECT_TRUE(font->HasGlyph(U'€'));  // from a face of the chain
}

TEST(TextLayout, GlyphFieldsLandOnOneChannelPagesWithTheEdgeAtHalf) {
  Font* font = Font::Get(FontStyle::Bold);
  ASSERT_NE(font, nullptr);
  const GlyphImage& i = font->Glyph(U'I');
  ASSERT_NE(i.page, nullptr);
  EXPECT_EQ(i.page->channels, 1);
  // Laid out as x, y, width, height: z and w serve as the sizes in the scan below.
  const glm::ivec4 box = i.pixels;
  const auto corner = i.page->Pixel(box.x, box.y);
  ASSERT_TRUE(corner) << "the page is not uploaded in a headless test";
  // Inside the stroke the distance reads above the edge value, in the padding below it.
  int inside = 0;
  for (int x = box.x; x < box.x + box.z; ++x) inside = std::max(inside, int(i.page->Pixel(x, box.y + box.w / 2)->r));
  EXPECT_GT(inside, 128);
  EXPECT_LT(corner->r, 128);
  EXPECT_EQ(font->Glyph(U' ').page, nullptr);  // a blank has no picture
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
  Font* font = Font::Get(FontStyle::Bold);
  ASSERT_NE(font, nullptr);
  const std::string message = "No items to undo.";
  const float whole = TextLayout::Measure(font, DecodeUtf8(message), 40);

  TextLayout one = TextLayout::Build(font, message, 40);
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_NEAR(one.width, whole, 1e-3f);

  // The extra unit keeps rounding from pushing "No items to" over the limit, while " undo." still
  // cannot fit on the first line.
  const float limit = TextLayout::Measure(font, U"No items to", 40) + 1;
  TextLayout wrapped = TextLayout::Build(font, message, 40, limit);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].text, U"No items to");  // the space at the break is dropped
  EXPECT_EQ(wrapped.lines[1].text, U"undo.");
  for (const auto& l : wrapped.lines) EXPECT_LE(l.width, limit);
  EXPECT_NEAR(wrapped.height, 2 * wrapped.lineHeight, 1e-3f);

  TextLayout forced = TextLayout::Build(font, "Lack of\ncoins!", 40);
  ASSERT_EQ(forced.lines.size(), 2u);
  EXPECT_EQ(forced.lines[1].text, U"coins!");

  TextLayout narrow = TextLayout::Build(font, "Wonderful", 40, TextLayout::Measure(font, U"Wo", 40));
  // How many letters share a line depends on the installed font, so only a lower bound is checked;
  // the joined text below proves the split itself.
  ASSERT_GE(narrow.lines.size(), 4u);
  std::u32string joined;
  for (const auto& l : narrow.lines) joined += l.text;
  EXPECT_EQ(joined, U"Wonderful");  // nothing lost, nothing repeated
  // Narrower than one letter still makes progress, one letter a line.
  EXPECT_EQ(TextLayout::Build(font, "abc", 40, 1.0f).lines.size(), 3u);
}

using UIText = UITest;

TEST_F(UIText, AlignmentPlacesTheGlyphsInTheRectangle) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Node("label", *canvas, {0, 0}, {800, 400});  // x 140..940, y 760..1160
  auto* text = rt->gameObject().AddComponent<Text>("Thank you!", 60);
  UIMesh mesh;
  // Rebuilds the mesh on each call, so a changed alignment takes effect. The rectangle starts
  // inside out (min 1e9, max -1e9), which lets the first vertex set both corners; with no vertices
  // it stays that way and the checks fail.
  auto bounds = [&] {
    BuildCanvasMesh(*canvas, mesh);
    Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const UIVertex& v : mesh.vertices()) r.min = glm::min(r.min, v.position), r.max = glm::max(r.max, v.position);
    return r;
  };
  const float pad = Font::kFieldPadding * 60 / Font::kBakeSize + 8;  // field margin plus side bearing
  text->alignment = TextAnchor::UpperLeft;
  Rect r = bounds();
  ASSERT_FALSE(mesh.draws().empty());
  EXPECT_TRUE(mesh.draws()[0].distanceField);
  EXPECT_NEAR(r.min.x, 140, pad);
  // Vertical checks allow another 60 * 0.3 = 18 units, because glyphs do not fill the full height
  // of their line.
  EXPECT_NEAR(r.max.y, 1160, pad + 60 * 0.3f);
  text->alignment = TextAnchor::LowerRight;
  r = bounds();
  EXPECT_NEAR(r.max.x, 940, pad);
  EXPECT_NEAR(r.min.y, 760, pad + 60 * 0.3f);
  text->alignment = TextAnchor::MiddleCenter;
  r = bounds();
  EXPECT_NEAR(r.center().x, 540, pad);
  EXPECT_NEAR(r.center().y, 960, 60 * 0.3f);

  // A drop shadow doubles the glyphs, drawn first.
  const std::size_t plain = mesh.vertices().size();
  text->shadowColor = {0, 0, 0, 0.5f};
  BuildCanvasMesh(*canvas, mesh);
  // The count in plain comes from the last bounds() call, before the shadow was set. Vertex 0
  // having alpha 0.5 shows that the shadow copy precedes the text.
  EXPECT_EQ(mesh.vertices().size(), 2 * plain);
  EXPECT_FLOAT_EQ(mesh.vertices()[0].color.a, 0.5f);
}

TEST_F(UIText, PreferredSizeFollowsTheText) {
  Canvas* canvas = MakeCanvas();
  // The element is only 10 wide, yet PreferredSize() without a limit must not wrap to it: both
  // strings stay on one line, hence the equal heights below.
  auto* text = Node("label", *canvas, {0, 0}, {10, 10})->gameObject().AddComponent<Text>("Hi", 48);
  const glm::vec2 shortSize = text->PreferredSize();
  text->SetText("The AD is loading!");
  const glm::vec2 longSize = text->PreferredSize();
  EXPECT_GT(longSize.x, shortSize.x);
  EXPECT_EQ(longSize.y, shortSize.y);
  const glm::vec2 wrapped = text->PreferredSize(longSize.x * 0.6f);
  EXPECT_LE(wrapped.x, longSize.x * 0.6f + 1);
  EXPECT_GT(wrapped.y, longSize.y);
}
