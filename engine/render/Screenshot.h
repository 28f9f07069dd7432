#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderPipeline.h"

namespace engine {

// Pixels read back from the framebuffer, rows top to bottom.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixel at (x, y) with y counted from the top; zeros outside.
  const std::uint8_t* At(int x, int y) const;
};

// Reads the game view of the frame just drawn (call before presenting it).
Capture CaptureGameView(const RenderContext& context);
// Writes a PNG; false with a reason in `error` on failure.
bool WritePng(const std::string& path, const Capture& capture, std::string* error = nullptr);

}  // namespace engine
