#pragma once
#include <optional>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// The engine key for a browser key's `code` ("KeyA", "Digit1", "F5", "ArrowUp"), if we use it.
std::optional<Input::Key> MapDomKey(std::string_view code);
#else
// The engine key for a GLFW key code, if we use it.
std::optional<Input::Key> MapGlfwKey(int glfwKey);
#endif

}  // namespace engine
