/*
 * Counts calls to OnInput as frames and, on each one, checks every scripted entry against the
 * count, so entries may come in any order.
 */
#include "ScriptedTaps.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

void ScriptedTaps::OnInput() {
  // The count starts at 1: a tap for frame 3 presses on the third call.
  ++frame_;
  for (const ScriptedTap& tap : taps_) {
    // The game view counts up from its bottom edge.
    const glm::vec2 point{static_cast<float>(tap.x), static_cast<float>(engine::Screen::height() - tap.y)};
    if (tap.frame == frame_)
      engine::Input::SetPointer(point, true);
    else if (tap.frame + 1 == frame_)
      engine::Input::SetPointer(point, false);
  }
  for (const long back : backKeys_) {
    if (back == frame_)
      engine::Input::PressKey(engine::Input::Key::Escape);
    else if (back + 1 == frame_)
      engine::Input::ReleaseKey(engine::Input::Key::Escape);
  }
}
