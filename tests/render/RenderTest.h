#pragma once
// What the render tests share: their window, and reading a capture at a screen point.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"

// A window for a render test: without vsync, so its frames do not wait for the display.
inline std::unique_ptr<engine::Window> TestWindow(std::string& error) {
  engine::WindowOptions options;
  options.vsync = false;
  return engine::Window::Create(options, &error);
}

// The colour at a screen point (pixels from the bottom left) of a capture (rows from the top).
inline glm::ivec3 ScreenPixel(const engine::Capture& c, glm::vec2 screen) {
  const std::uint8_t* p = c.At(static_cast<int>(screen.x), c.height - 1 - static_cast<int>(screen.y));
  return {p[0], p[1], p[2]};
}
