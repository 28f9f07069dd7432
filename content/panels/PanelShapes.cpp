/*
 * Paints the plain UI shapes in code and stores them in the one shared sprite atlas under the
 * names the panels ask for. Small recipe functions fill a BoxStyle, and AddShapes paints each
 * style, first adjusting a local copy where a shape needs its own gradient, rim, shadow or gloss.
 * Callers come in through Atlas(), which runs AddShapes when the shapes are not there yet.
 */
#include "content/panels/PanelShapes.h"

#include "engine/ui/ShapePainter.h"
#include "engine/ui/SpriteAtlas.h"

namespace content::panels {
namespace {

using engine::ui::BoxStyle;
using engine::ui::HexColor;
using engine::ui::PaintBox;

BoxStyle Panel() {
  BoxStyle s;
  s.size = {128, 128};
  s.radius = 44;
  s.fillTop = HexColor("#FFF9EE");
  s.fillBottom = HexColor("#FCE9CF");
  s.borderWidth = 6;
  s.borderColor = HexColor("#E3B57E");
  s.shadowOffset = {0, -10};
  s.shadowBlur = 16;
  s.shadowColor = HexColor("#3A220F59");
  return s;
}

// The rim colour serves both the border and the lip, so the edge reads as one piece. MakeButton
// lifts its label by 4 to allow for this lip.
BoxStyle Button(const char* top, const char* bottom, const char* rim) {
  BoxStyle s;
  s.size = {112, 112};
  s.radius = 40;
  s.fillTop = HexColor(top);
  s.fillBottom = HexColor(bottom);
  s.borderWidth = 5;
  s.borderColor = HexColor(rim);
  s.lipHeight = 9;
  s.lipColor = HexColor(rim);
  s.shadowOffset = {0, -6};
  s.shadowBlur = 8;
  s.shadowColor = HexColor("#00000040");
  s.gloss = 0.35f;
  return s;
}

// Both gradient ends get the same fill; callers that want a gradient overwrite fillTop afterwards.
// A radius of half the side makes a disc, as with 96 by 96 and 48.
BoxStyle Plain(glm::ivec2 size, float radius, const char* fill) {
  BoxStyle s;
  s.size = size;
  s.radius = radius;
  s.fillTop = s.fillBottom = HexColor(fill);
  return s;
}

void AddShapes(engine::ui::SpriteAtlas& atlas) {
  // White shapes take on whatever colour the Image sets, which lets one sprite serve as cards,
  // tiles and discs of many colours.
  atlas.AddPainted("round_rect", PaintBox(Plain({72, 72}, 28, "#FFFFFF")));
  atlas.AddPainted("round_rect_small", PaintBox(Plain({40, 40}, 12, "#FFFFFF")));
  atlas.AddPainted("panel", PaintBox(Panel()));

  BoxStyle toast = Plain({96, 96}, 36, "#1E2333E6");
  toast.fillTop = HexColor("#2A3045EB");
  toast.shadowOffset = {0, -6};
  toast.shadowBlur = 12;
  toast.shadowColor = HexColor("#00000050");
  atlas.AddPainted("toast", PaintBox(toast));

  atlas.AddPainted("button_green", PaintBox(Button("#8BE86F", "#3DB83A", "#2A8A2A")));
  atlas.AddPainted("button_orange", PaintBox(Button("#FFCB55", "#FF9020", "#C7620E")));
  atlas.AddPainted("button_blue", PaintBox(Button("#74CCFF", "#2F8CEB", "#1C5FAE")));
  atlas.AddPainted("button_red", PaintBox(Button("#FF8080", "#E54444", "#A52525")));
  atlas.AddPainted("button_grey", PaintBox(Button("#DCE0E6", "#AEB4BF", "#7C8390")));

  // The radius is half the height (28 of 56), so the bar's ends are fully round; the two fills
  // below do the same with 24 of 48.
  BoxStyle barBg = Plain({96, 56}, 28, "#00000048");
  barBg.borderWidth = 3;
  barBg.borderColor = HexColor("#FFFFFF99");
  atlas.AddPainted("bar_bg", PaintBox(barBg));
  BoxStyle fill = Plain({80, 48}, 24, "#4CCB3F");
  fill.fillTop = HexColor("#9BF07A");
  fill.gloss = 0.3f;
  atlas.AddPainted("bar_fill", PaintBox(fill));
  BoxStyle gold = Plain({80, 48}, 24, "#F7A91B");
  gold.fillTop = HexColor("#FFE27A");
  gold.gloss = 0.3f;
  atlas.AddPainted("bar_fill_gold", PaintBox(gold));

  BoxStyle badge = Plain({52, 52}, 26, "#F2453D");
  badge.fillTop = HexColor("#FF6B5E");
  badge.borderWidth = 4;
  badge.borderColor = HexColor("#FFFFFF");
  badge.shadowOffset = {0, -3};
  badge.shadowBlur = 4;
  badge.shadowColor = HexColor("#00000055");
  atlas.AddPainted("badge_red", PaintBox(badge));
  atlas.AddPainted("circle", PaintBox(Plain({96, 96}, 48, "#FFFFFF")));
  BoxStyle soft = Plain({96, 96}, 48, "#FFFFFF");
  soft.shadowOffset = {0, -5};
  soft.shadowBlur = 8;
  soft.shadowColor = HexColor("#00000048");
  atlas.AddPainted("circle_shadow", PaintBox(soft));

  atlas.AddPainted("shine", {engine::ui::PaintShineBand(48, 192, 0.65f), glm::vec4(0), glm::vec4(0)});
}

}  // namespace

engine::ui::SpriteAtlas& Atlas() {
  engine::ui::SpriteAtlas& atlas = engine::ui::SpriteAtlas::Instance();
  // "shine" is added last and stands for the whole set. If AddShapes stopped adding that name,
  // every call would paint all the shapes again.
  if (!atlas.Find("shine")) AddShapes(atlas);
  return atlas;
}

}  // namespace content::panels
