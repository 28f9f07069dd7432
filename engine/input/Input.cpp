/*
 * Gathers raw button and key changes as they arrive and turns them into answers that hold for a
 * whole frame. Set notes each change as a pending edge, NewFrame latches these for every switch,
 * and the button and key getters read only latched values. A change therefore stays unseen until
 * the next NewFrame, while the pointer position shows at once.
 */
#include "engine/input/Input.h"

#include <array>

namespace engine {
namespace {

// One switch: its raw state plus the edges seen since the last frame.
struct Switch {
  bool raw = false;
  bool pendingDown = false;
  bool pendingUp = false;
  bool held = false;
  bool down = false;
  bool up = false;

  void Set(bool on) {
    // Repeated reports of the same state add no edge, so a key's auto-repeat gives a single down.
    if (on == raw) return;
    raw = on;
    (on ? pendingDown : pendingUp) = true;
  }
  void Latch() {
    down = pendingDown;
    up = pendingUp;
    held = raw || (down && up);  // a tap inside one frame still counts as held for that frame
    // Cleared once copied, so an edge lasts exactly one frame.
    pendingDown = pendingUp = false;
  }
};

struct State {
  std::array<Switch, Input::kButtons> buttons;
  std::array<Switch, static_cast<int>(Input::Key::Count)> keys;
  glm::vec2 pointer{0.0f};
};

State& S() {
  static State state;  // the input device of the process
  return state;
}

// Out-of-range buttons read as false and are ignored when fed, so they never index the array.
bool ValidButton(int b) { return b >= 0 && b < Input::kButtons; }
int KeyIndex(Input::Key k) { return static_cast<int>(k); }
bool ValidKey(Input::Key k) { return KeyIndex(k) >= 0 && k < Input::Key::Count; }

}  // namespace

bool Input::GetMouseButton(int button) { return ValidButton(button) && S().buttons[button].held; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().buttons[button].down; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttons[button].up; }
glm::vec2 Input::mousePosition() { return S().pointer; }

bool Input::GetKey(Key key) { return ValidKey(key) && S().keys[KeyIndex(key)].held; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && S().keys[KeyIndex(key)].down; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && S().keys[KeyIndex(key)].up; }

void Input::SetPointer(glm::vec2 position, bool held) {
  S().pointer = position;
  S().buttons[0].Set(held);
}

void Input::SetPointerPosition(glm::vec2 position) { S().pointer = position; }

void Input::SetButton(int button, bool held) {
  if (ValidButton(button)) S().buttons[button].Set(held);
}

void Input::PressKey(Key key) {
  if (ValidKey(key)) S().keys[KeyIndex(key)].Set(true);
}

void Input::ReleaseKey(Key key) {
  if (ValidKey(key)) S().keys[KeyIndex(key)].Set(false);
}

void Input::NewFrame() {
  for (auto& b : S().buttons) b.Latch();
  for (auto& k : S().keys) k.Latch();
}

// Also forgets raw states and pending edges: a key still pressed counts as a new press when next
// reported.
void Input::Reset() { S() = State{}; }

}  // namespace engine
