/*
 * Checks the triangles the UI produces, without drawing them. A test lays out boxes on a canvas,
 * calls BuildCanvasMesh, and measures the resulting vertices and indices through small helpers for
 * area and bounds. Sprites come from the shared atlas, where a shape is painted the first time its
 * name is used. The last tests look at what may be left out: quads hidden by an opaque backdrop,
 * and a second dim that PlanCanvasDraws folds into the other draws, which is checked by blending
 * the quads by hand.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasDrawPlan.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UITest.h"

using engine::Ease;
using engine::Tweens;
using namespace engine::ui;

namespace {

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles count twice, which lets the area reveal a fill that covers a spot more than once. An
// empty mesh gives 0.
float TriangleArea(const UIMesh& m) {
  float area = 0;
  const auto& v = m.vertices();
  const auto& idx = m.indices();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// A drawn shape in the shared atlas, added on first use: `shadow` gives it room below the box.
const char* Shape(const char* name, glm::ivec2 size, float radius, float border, bool shadow) {
  SpriteAtlas& atlas = SpriteAtlas::Instance();
  // The name alone decides: a second call with another size or radius gets the shape painted
  // first. Each different shape therefore needs a name of its own.
  if (atlas.Find(name)) return name;
  BoxStyle style;
  style.size = size;
  style.radius = radius;
  style.borderWidth = border;
  if (shadow) {
    style.shadowOffset = {0, -8};
    style.shadowBlur = 12;
    style.shadowColor = HexColor("#00000055");
  }
  atlas.AddPainted(name, PaintBox(style));
  return name;
}

Rect Bounds(const UIMesh& m) {
  // Starts inside out so that the first vertex sets both corners. A mesh without vertices returns
  // this inverted rectangle. All vertices count, even ones no index uses.
  Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const UIVertex& v : m.vertices()) {
    r.min = glm::min(r.min, v.position);
    r.max = glm::max(r.max, v.position);
  }
  return r;
}

}  // namespace

using UIGraphics = UITest;

TEST_F(UIGraphics, SlicedBoxesKeepTheirCornersAndSpillTheirShadow) {
  Canvas* canvas = MakeCanvas();
  Image* box = Box("box", *canvas, {0, 0}, {600, 300});
  ASSERT_TRUE(box->SetSprite(Shape("test_panel", {128, 128}, 44, 6, true)));
  box->type = ImageType::Sliced;
  UIMesh mesh;
  BuildCanvasMesh(*canvas, mesh);
  ASSERT_EQ(mesh.draws().size(), 1u);
  // Nine cells with four vertices each: neighbouring cells do not share theirs.
  EXPECT_EQ(mesh.vertices().size(), 9u * 4u);
  const Sprite& s = *box->sprite();
  // The rectangle is the box itself; the shadow room lies outside it.
  const Rect b = Bounds(mesh);
  // The 600 x 300 box is centred at (540, 960), so its left edge is 540 - 300 = 240 and its top
  // 960 + 150 = 1110. The mesh reaches beyond them by the sprite's outset, x on the left and w at
  // the top.
  EXPECT_NEAR(b.min.x, 240 - s.outset.x, 1e-3f);
  EXPECT_NEAR(b.max.y, 1110 + s.outset.w, 1e-3f);
  // The bottom-left corner cell is exactly the sprite's border, whatever the box's size.
  const UIVertex& corner = mesh.vertices()[2];  // top-right of the first cell
  // The border is measured from the outer edge of the mesh, so it includes the shadow room. A
  // corner cell that stretched with the box would be larger than this.
  EXPECT_NEAR(corner.position.x - b.min.x, s.border.x, 1e-3f);
  EXPECT_NEAR(corner.position.y - b.min.y, s.border.y, 1e-3f);
}

TEST_F(UIGraphics, FilledBarsCoverTheirShare) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect expectBounds;
  };
  // A 400 x 100 bar centred on the canvas: x 340..740, y 910..1010.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {{340, 910}, {440, 1010}}},
      {FillMethod::Horizontal, 1, 0.25f, {{640, 910}, {740, 1010}}},
      {FillMethod::Vertical, 0, 0.5f, {{340, 910}, {740, 960}}},
      {FillMethod::Vertical, 1, 0.1f, {{340, 1000}, {740, 1010}}},
  };
  Canvas* canvas = MakeCanvas();
  Image* bar = Box("bar", *canvas, {0, 0}, {400, 100});
  ASSERT_TRUE(bar->SetSprite(Shape("test_bar", {80, 48}, 24, 0, false)));
  bar->type = ImageType::Filled;
  UIMesh mesh;
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    // Origin 0 fills from the left or the bottom, 1 from the right or the top. A quarter of 400 is
    // 100, so origin 1 gives 640..740; a tenth of the height from the top gives 1000..1010.
    bar->fillOrigin = c.origin;
    bar->SetFillAmount(c.amount);
    // The same mesh is used for each case, so the build must replace its contents; leftovers of a
    // wider fill would enlarge the bounds.
    BuildCanvasMesh(*canvas, mesh);
    const Rect b = Bounds(mesh);
    EXPECT_NEAR(b.min.x, c.expectBounds.min.x, 1e-3f);
    EXPECT_NEAR(b.min.y, c.expectBounds.min.y, 1e-3f);
    EXPECT_NEAR(b.max.x, c.expectBounds.max.x, 1e-3f);
    EXPECT_NEAR(b.max.y, c.expectBounds.max.y, 1e-3f);
  }
  // An empty bar yields no triangles at all, not a quad of zero width.
  bar->SetFillAmount(0);
  BuildCanvasMesh(*canvas, mesh);
  EXPECT_TRUE(mesh.indices().empty());
  // Amounts above 1 are clamped when set, so the field itself reads 1.
  bar->SetFillAmount(7);
  EXPECT_EQ(bar->fillAmount, 1.0f);
}

TEST_F(UIGraphics, RadialFillSweepsItsShareOfTheArea) {
  Canvas* canvas = MakeCanvas();
  Image* dial = Box("dial", *canvas, {0, 0}, {300, 200});
  dial->type = ImageType::Filled;
  dial->fillMethod = FillMethod::Radial360;
  UIMesh mesh;
  // From the middle of an edge, half a turn either way is half the rectangle, a whole turn all
  // of it; in between the area only grows.
  for (int origin : {0, 1, 2, 3})
    for (bool clockwise : {true, false}) {
      dial->fillOrigin = origin;
      dial->fillClockwise = clockwise;
      float last = 0;
      for (float amount : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
        dial->SetFillAmount(amount);
        BuildCanvasMesh(*canvas, mesh);
        const float area = TriangleArea(mesh);
        // last starts at 0, so even the smallest amount must cover something, and each larger one
        // must cover strictly more.
        EXPECT_GT(area, last) << origin << clockwise << amount;
        last = area;
        if (amount == 0.5f || amount == 1.0f) {
          // The whole rectangle is 300 x 200 = 60000, so half a turn must cover 30000 from
          // whichever edge it starts.
          EXPECT_NEAR(area, 300 * 200 * amount, 1.0f) << origin << clockwise;
        }
        const Rect b = Bounds(mesh);
        // The dial spans x 390..690. The sweep has to be cut at the rectangle's edges, not run out
        // along a circle around it.
        EXPECT_GE(b.min.x, 390 - 1e-3f);
        EXPECT_LE(b.max.x, 690 + 1e-3f);
      }
    }
  // A quarter from the bottom, clockwise, is the bottom-left quarter of the rectangle.
  dial->SetFillAmount(0.25f);
  dial->fillOrigin = 0;
  dial->fillClockwise = true;
  BuildCanvasMesh(*canvas, mesh);
  // An area of 15000 would fit any of the four quarters; the bounds below, ending at the centre
  // (540, 960), tell which one it is.
  EXPECT_NEAR(TriangleArea(mesh), 300 * 200 * 0.25f, 1.0f);
  const Rect b = Bounds(mesh);
  EXPECT_NEAR(b.max.x, 540, 1e-3f);
  EXPECT_NEAR(b.max.y, 960, 1e-3f);
}

TEST_F(UIGraphics, GroupsFadeWhatIsBelowThem) {
  Canvas* canvas = MakeCanvas();
  Image* a = Box("a", *canvas, {0, 0}, {100, 100});
  a->color = {1, 0.5f, 0, 0.8f};
  auto* outer = canvas->gameObject().AddComponent<CanvasGroup>();
  auto* inner = a->gameObject().AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  UIMesh mesh;
  BuildCanvasMesh(*canvas, mesh);
  ASSERT_FALSE(mesh.vertices().empty());
  // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2. Green stays at 0.5,
  // so the fade touches alpha alone and the vertex colour is not premultiplied.
  EXPECT_NEAR(mesh.vertices()[0].color.a, 0.2f, 1e-5f);
  EXPECT_NEAR(mesh.vertices()[0].color.g, 0.5f, 1e-5f);
  outer->alpha = 0;
  BuildCanvasMesh(*canvas, mesh);
  // At zero alpha nothing is emitted, rather than quads that cannot be seen.
  EXPECT_TRUE(mesh.vertices().empty());
}

TEST_F(UIGraphics, NativeSizeIsThePictureWithoutItsShadowRoom) {
  Canvas* canvas = MakeCanvas();
  Image* badge = Box("badge", *canvas, {0, 0}, {10, 10});
  ASSERT_TRUE(badge->SetSprite(Shape("test_badge", {52, 52}, 26, 4, true)));
  badge->SetNativeSize();
  const Sprite& s = *badge->sprite();
  EXPECT_EQ(badge->rectTransform()->sizeDelta, s.nativeSize());
  EXPECT_EQ(s.nativeSize(), glm::vec2(52, 52));
  // An unknown name returns false and also takes away the sprite set before.
  EXPECT_FALSE(badge->SetSprite("no_such_picture"));
  EXPECT_EQ(badge->sprite(), nullptr);
}

TEST_F(UIGraphics, UITweensAnimateGroupsImagesAndPositions) {
  Canvas* canvas = MakeCanvas();
  Image* img = Box("img", *canvas, {0, 0}, {100, 100});
  auto* group = img->gameObject().AddComponent<CanvasGroup>();
  img->type = ImageType::Filled;
  img->fillAmount = 0;
  group->alpha = 0;
  UITweens::Fade(*group, 1, 0.3f).SetEase(Ease::Linear);
  UITweens::Fade(*img, 0.2f, 0.3f).SetEase(Ease::Linear);
  UITweens::FillAmount(*img, 1, 0.3f).SetEase(Ease::Linear);
  UITweens::AnchorPos(*img->rectTransform(), {50, -20}, 0.3f).SetEase(Ease::Linear);
  // Half of 0.3 s, so linear tweens from 0 to 1 stand near 0.5. The next step makes 0.35 s, past
  // the end, where the values must be exact.
  Advance(0.15);
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  EXPECT_NEAR(img->fillAmount, 0.5f, 0.03f);
  Advance(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(img->color.a, 0.2f);
  EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
  EXPECT_EQ(img->rectTransform()->anchoredPosition, glm::vec2(50, -20));
  // The tweens belong to their components: killing by component finds them.
  UITweens::Fade(*group, 0, 1.0f);
  // The first fade on this group ended above, so one tween is left to find.
  EXPECT_EQ(Tweens::Kill(group), 1);
}

TEST_F(UIGraphics, AnOpaqueFullScreenElementHidesWhatWasDrawnBeforeIt) {
  Canvas* canvas = MakeCanvas();
  const glm::vec2 full = canvas->size();
  Box("under", *canvas, {0, 0}, {300, 300});
  Image* backdrop = Box("backdrop", *canvas, {0, 0}, full);
  Box("over", *canvas, {0, 0}, {300, 300});
  UIMesh mesh;
  struct Case {
    const char* what;
    glm::vec2 size;
    float alpha;
    const char* sprite;  // nullptr: a plain colour
    bool hides;
  } cases[] = {
      {"an opaque colour over the whole canvas", full, 1.0f, nullptr, true},
      {"a nearly opaque one", full, 0.95f, nullptr, true},
      {"a dim that lets the scene show", full, 0.7f, nullptr, false},
      {"an opaque colour short of an edge", full - glm::vec2(0, 2), 1.0f, nullptr, false},
      {"a picture with rounded, see-through corners", full, 1.0f, Shape("test_round", {64, 64}, 20, 0, false), false},
  };
  for (const Case& c : cases) {
    backdrop->rectTransform()->sizeDelta = c.size;
    backdrop->color.a = c.alpha;
    // A null sprite makes the backdrop a plain colour again; without the reset a picture would
    // carry over from one case to the next.
    backdrop->SetSprite(c.sprite ? SpriteAtlas::Instance().Find(c.sprite) : nullptr);
    BuildCanvasMesh(*canvas, mesh);
    // 0.95 counts as opaque and 0.7 does not, so the limit lies between them. Size and sprite
    // matter as much: a gap at an edge or a see-through corner would show what had been skipped.
    EXPECT_EQ(mesh.covered(), c.hides) << c.what;
    // Only the backdrop and what follows it are drawn: two quads.
    if (c.hides) {
      // coverFrom is a position in the index list, and a quad has six indices, so the backdrop and
      // the box over it make 12.
      EXPECT_EQ(mesh.indices().size() - mesh.coverFrom(), 12u) << c.what;
    }
  }
}

namespace {

// The colour at `at` after the quads of `spans` (plain colours, each a rectangle) are blended
// over `below` as the UI pass does, premultiplied, with each span's fog.
glm::vec3 Composite(const UIMesh& mesh, const std::vector<DrawSpan>& spans, glm::vec2 at, glm::vec3 below) {
  glm::vec3 dst = below;
  for (const DrawSpan& span : spans)
    for (std::uint32_t i = span.first; i < span.end; i += 6) {
      // A quad is six indices, and the first and third name opposite corners. Taking min and max
      // of the two gives the rectangle whichever corner comes first.
      const UIVertex& corner = mesh.vertices()[mesh.indices()[i]];
      const UIVertex& opposite = mesh.vertices()[mesh.indices()[i + 2]];
      const glm::vec2 lo = glm::min(corner.position, opposite.position);
      const glm::vec2 hi = glm::max(corner.position, opposite.position);
      if (at.x < lo.x || at.y < lo.y || at.x > hi.x || at.y > hi.y) continue;
      const glm::vec4 c = corner.color;
      // The fog's alpha scales the quad's own colour and its rgb is added on top, both weighted by
      // the quad's alpha. With fog (0, 0, 0, 1) this is plain blending: white at alpha 0.5 over
      // black gives 0.5.
      const glm::vec3 src = glm::vec3(c) * c.a * span.fog.a + glm::vec3(span.fog) * c.a;
      dst = src + (1.0f - c.a) * dst;
    }
  return dst;
}

}  // namespace

TEST_F(UIGraphics, StackedDimsAreDrawnOnceWithTheSamePicture) {
  Canvas* canvas = MakeCanvas();
  const glm::vec2 full = canvas->size(), mid = full * 0.5f;
  auto box = [&](const char* name, glm::vec2 size, glm::vec4 color) {
    Box(name, *canvas, {0, 0}, size)->color = color;
  };
  box("board", {400, 400}, {0.9f, 0.8f, 0.2f, 1.0f});
  box("pause dim", full, {0.1f, 0.06f, 0.19f, 0.7f});
  // Slightly see-through, so the comparison also covers a quad that lets the pause dim shine
  // through between the two dims.
  box("pause box", {300, 300}, {1.0f, 0.95f, 0.85f, 0.9f});
  box("settings dim", full, {0.2f, 0.1f, 0.3f, 0.5f});
  box("settings box", {200, 200}, {0.3f, 0.6f, 1.0f, 1.0f});
  box("settings label", {100, 100}, {1.0f, 1.0f, 1.0f, 0.5f});
  UIMesh mesh;
  BuildCanvasMesh(*canvas, mesh);
  // Only the two full-canvas, see-through boxes count as dims; the pause box is see-through too
  // but smaller.
  ASSERT_EQ(mesh.dims().size(), 2u);
  const glm::vec3 scene(0.3f, 0.5f, 0.4f);
  // One span over every index is the plain back-to-front drawing, used as the reference picture.
  const std::vector<DrawSpan> everything{{0, static_cast<std::uint32_t>(mesh.indices().size())}};
  // Under every box, under the board and the pause box only, under the board only, the scene.
  const glm::vec2 points[] = {mid, mid + glm::vec2(120, 0), mid + glm::vec2(180, 0), mid + glm::vec2(300, 0)};
  std::vector<glm::vec3> before;
  // Half widths are 200 for the board, 150 for the pause box and 100 for the settings box, so
  // offsets of 120, 180 and 300 each step outside one more of them.
  for (glm::vec2 p : points) before.push_back(Composite(mesh, everything, p, scene));

  const std::vector<DrawSpan> spans = PlanCanvasDraws(mesh);
  std::uint32_t drawn = 0;
  for (const DrawSpan& s : spans) drawn += s.end - s.first;
  EXPECT_EQ(drawn, mesh.indices().size() - 6) << "the second dim is not drawn";
  for (std::size_t i = 0; i < std::size(points); ++i) {
    // In the open scene the dims let through 0.3 and then 0.5 of it, 0.15 in all. The plan must
    // give the same result with one quad fewer, and likewise under each box.
    const glm::vec3 after = Composite(mesh, spans, points[i], scene);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], before[i][k], 1e-5f) << "point " << i << " channel " << k;
  }

  // A single dim is drawn as it is.
  canvas->transform().Find("settings dim")->gameObject().SetActive(false);
  BuildCanvasMesh(*canvas, mesh);
  const std::vector<DrawSpan> one = PlanCanvasDraws(mesh);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first, 0u);
  EXPECT_EQ(one[0].end, mesh.indices().size());
  // The neutral fog: factor 1 and nothing added, so colours come out unchanged.
  EXPECT_EQ(one[0].fog, glm::vec4(0, 0, 0, 1));
}
