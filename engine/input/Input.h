#pragma once
#include <glm/glm.hpp>

namespace engine {

// Pointer and keyboard state of the current frame. The window (or a test) feeds raw events
// between frames; NewFrame turns them into this frame's held/down/up answers, so a press and
// release that both land between two frames still show as one down and one up.
class Input {
 public:
  enum class Key {
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
  };
  static constexpr int kButtons = 3;  // 0 primary (or touch), 1 secondary, 2 middle

  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  // Game-view pixels, origin bottom-left (see Screen).
  static glm::vec2 mousePosition();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // Feeding, used by the window and by tests.
  static void SetPointer(glm::vec2 position, bool held);  // primary button
  static void SetPointerPosition(glm::vec2 position);
  static void SetButton(int button, bool held);
  static void PressKey(Key key);
  static void ReleaseKey(Key key);

  // Computes this frame's down/up edges; called once per frame (InputSystem::OnInput).
  static void NewFrame();
  static void Reset();
};

}  // namespace engine
