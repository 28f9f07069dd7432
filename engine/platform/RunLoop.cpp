// The desktop's frame loop: the game owns the thread until the window closes.
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/platform/WindowSystem.h"
#include "engine/render/Screenshot.h"

namespace engine {

int RunLoop(Engine& engine, Window& window, WindowSystem& system, const LoopOptions& options) {
  bool wrote = false;
  int status = 0;
  if (!options.screenshotPath.empty()) {
    system.SetAfterRender([&](const RenderContext& ctx) {
      // The count already includes the frame just drawn, so a screenshotFrame of 0 or 1 both take
      // the first one.
      if (wrote || system.renderedFrames() < options.screenshotFrame) return;
      std::string error;
      if (WritePng(options.screenshotPath, CaptureGameView(ctx), &error)) {
        spdlog::info("screenshot written to {}", options.screenshotPath);
      } else {
        spdlog::error("screenshot: {}", error);
        status = 1;
      }
      // Set after a failed write too: the loop then ends with status 1 instead of trying again
      // each frame.
      wrote = true;
    });
  }
  auto last = std::chrono::steady_clock::now();
  long frames = 0;
  while (!window.shouldClose() && !engine.quitRequested()) {
    const auto now = std::chrono::steady_clock::now();
    const float dt = options.fixedDelta > 0 ? options.fixedDelta : std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Tick(dt);
    // Counts ticks, not drawn frames, so maxFrames is reached even while a minimised window draws
    // nothing.
    ++frames;
    if (wrote) break;
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
  }
  // The hook holds references to this call's locals, so it must go before they do.
  system.SetAfterRender(nullptr);
  return status;
}

}  // namespace engine
