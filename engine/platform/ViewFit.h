#pragma once
#include <glm/glm.hpp>

#include "engine/render/RenderPipeline.h"

namespace engine {

// The game view inside a framebuffer of `framebuffer` pixels: the largest rectangle of the
// game's `aspect` (width / height), centred, as x, y, width, height (bottom-left origin). The
// bars around it stay black. An empty framebuffer (a minimised window) gives an empty view.
glm::ivec4 FitView(glm::ivec2 framebuffer, float aspect);

// A pointer at `pointer` in window units (top-left origin) of a window `windowSize` units big,
// as a point of the game `view` in framebuffer pixels (bottom-left origin).
glm::vec2 ToViewPoint(glm::dvec2 pointer, glm::dvec2 windowSize, glm::ivec2 framebuffer, glm::ivec4 view);

// What the renderer draws into: the game view inside the whole framebuffer.
RenderContext ViewContext(glm::ivec4 view, glm::ivec2 framebuffer);

}  // namespace engine
