/*
 * Builds an animated clip out of ordinary UI images and labels and poses it purely from the time
 * given. Build creates the elements, hooks Draw to the player's frame callback and draws time 0 at
 * once. Draw works out colours, positions and text afresh from that time, so a jump in the video
 * needs no catching up. The weak references let Draw skip an element that is gone.
 */
#include "content/panels/HouseVideoClip.h"

#include <cmath>

#include "content/panels/PanelKit.h"
#include "engine/ui/ShapePainter.h"

namespace ui = engine::ui;

namespace content {
namespace {

constexpr int kNotes = 5;
constexpr int kKeys = 7;
const char* const kLines[] = {"Tap to the beat!", "Hundreds of songs", "Play free now"};

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

}  // namespace

void HouseVideoClip::Build(engine::VideoPlayer& player) {
  engine::Transform* parent = &transform();
  ui::Image* sky = panels::MakeImage("sky", parent, "white", {1080, 1920});
  panels::RectOf(&sky->gameObject()).Stretch();
  sky_ = sky;
  for (int i = 0; i < kKeys; ++i) {
    ui::Image* key = panels::MakeImage("key", parent, "round_rect_small", {130, 360});
    panels::RectOf(&key->gameObject()).anchoredPosition = {(i - 3) * 145.0f, -520};
    keys_.emplace_back(key);
  }
  for (int i = 0; i < kNotes; ++i) {
    ui::Image* note = panels::MakeImage("note", parent, "circle", {110, 110});
    notes_.emplace_back(note);
  }
  ui::Text* name = panels::MakeLabel("name", parent, "Zeph Music", 120, glm::vec4(1.0f), {1000, 180});
  panels::RectOf(&name->gameObject()).anchoredPosition = {0, 560};
  name->shadowColor = ui::HexColor("#00000080");
  name_ = name;
  ui::Text* line = panels::MakeLabel("line", parent, "", 70, glm::vec4(1.0f), {1000, 140});
  panels::RectOf(&line->gameObject()).anchoredPosition = {0, 380};
  line_ = line;
  // The callback keeps a bare this, so the clip must outlive its use by the player.
  player.onFrame = [this](double t) { Draw(t); };
  Draw(0);
}

void HouseVideoClip::Draw(double t) {
  const float f = static_cast<float>(std::clamp(t / kLength, 0.0, 1.0));
  if (ui::Image* sky = sky_.get()) sky->color = Mix(ui::HexColor("#1B1A4A"), ui::HexColor("#E8604C"), f);
  // The beat: one key lights each half second, and a note hops above it.
  const int beat = static_cast<int>(t * 2.0);
  for (int i = 0; i < kKeys; ++i)
    if (ui::Image* key = keys_[i].get())
      key->color = (beat % kKeys == i) ? ui::HexColor("#FFD65A") : ui::HexColor("#F4F1EA");
  for (int i = 0; i < kNotes; ++i) {
    ui::Image* note = notes_[i].get();
    if (!note) continue;
    const double phase = t * 1.3 + i * 0.7;
    // x wraps every 1300 units, from -650 towards 650: at t = 0 note 1 has phase 0.7, so x = 168 -
    // 650 = -482. The jump back happens past the edge of a 1080-wide screen, at 540.
    const float x = static_cast<float>(std::fmod(phase * 240.0, 1300.0) - 650.0);
    const float y = static_cast<float>(-200 + std::abs(std::sin(phase * 3.1)) * 420);
    panels::RectOf(&note->gameObject()).anchoredPosition = {x, y};
    note->color = Mix(ui::HexColor("#7AD3FF"), ui::HexColor("#FF8AD8"), static_cast<float>(i) / (kNotes - 1));
  }
  // Each line lasts five seconds; at t = 15 the division gives 3, and min holds the index at 2,
  // the last line.
  if (ui::Text* line = line_.get()) line->SetText(kLines[std::min(2, static_cast<int>(t / 5.0))]);
}

}  // namespace content
