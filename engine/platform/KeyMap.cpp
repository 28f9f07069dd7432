/*
 * Turns a GLFW key code into the engine's key for the desktop window's key callback. A key without
 * a counterpart gives an empty optional, which the callback drops.
 */
#include "engine/platform/KeyMap.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace engine {

std::optional<Input::Key> MapGlfwKey(int k) {
  using K = Input::Key;
  // Letters, digits and function keys map by offset, so each group must stay consecutive in the
  // engine's enum: GLFW_KEY_C lies 2 past GLFW_KEY_A and gives K::A + 2.
  if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<K>(static_cast<int>(K::A) + (k - GLFW_KEY_A));
  if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return static_cast<K>(static_cast<int>(K::Num0) + (k - GLFW_KEY_0));
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return static_cast<K>(static_cast<int>(K::F1) + (k - GLFW_KEY_F1));
  switch (k) {
    case GLFW_KEY_ESCAPE: return K::Escape;
    case GLFW_KEY_SPACE: return K::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return K::Enter;
    case GLFW_KEY_BACKSPACE: return K::Backspace;
    case GLFW_KEY_TAB: return K::Tab;
    case GLFW_KEY_LEFT: return K::Left;
    case GLFW_KEY_RIGHT: return K::Right;
    case GLFW_KEY_UP: return K::Up;
    case GLFW_KEY_DOWN: return K::Down;
    default: return std::nullopt;
  }
}

}  // namespace engine
