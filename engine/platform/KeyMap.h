#pragma once
#include <optional>

#include "engine/input/Input.h"

namespace engine {

// The engine key for a GLFW key code, if we use it.
std::optional<Input::Key> MapGlfwKey(int glfwKey);

}  // namespace engine
