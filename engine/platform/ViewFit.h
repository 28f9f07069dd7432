#pragma once
#include <glm/glm.hpp>

namespace engine {

// The game view inside a framebuffer of `framebuffer` pixels: the largest rectangle of the
// game's `aspect` (width / height), centred, as x, y, width, height (bottom-left origin). The
// bars around it stay black. An empty framebuffer (a minimised window) gives an empty view.
glm::ivec4 FitView(glm::ivec2 framebuffer, float aspect);

}  // namespace engine
