// The browser's frame loop: the browser calls a frame on each animation frame, so the page stays
// responsive; nothing blocks. The wall clock is read once per frame, as on the desktop.
#include <emscripten/emscripten.h>

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/platform/WindowSystem.h"

namespace engine {
namespace {

struct Loop {
  Engine* engine = nullptr;
  Window* window = nullptr;
  LoopOptions options;
  double lastMs = 0;
  long frames = 0;
};

void Frame(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  const double now = emscripten_get_now();
  const float dt =
      loop.options.fixedDelta > 0 ? loop.options.fixedDelta : static_cast<float>((now - loop.lastMs) / 1000.0);
  loop.lastMs = now;
  try {
    loop.engine->Tick(dt);
  } catch (const std::exception& e) {  // as the desktop's launch guard: the game stops, said once
    spdlog::error("the game stopped: {}", e.what());
    emscripten_cancel_main_loop();
    return;
  }
  if (++loop.frames == 1)  // the page's clock starts when it begins to load
    spdlog::info("first frame drawn {:.3f} s after the page started loading", emscripten_get_now() / 1000.0);
  const bool done = loop.options.maxFrames > 0 && loop.frames >= loop.options.maxFrames;
  if (done || loop.window->shouldClose() || loop.engine->quitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

// Never returns: the browser runs the frames from here on. The way back to the browser unwinds
// the callers' frames; they must run no destructors (see cmake/web/Page.cmake), so everything
// they made stays alive.
int RunLoop(Engine& engine, Window& window, WindowSystem&, const LoopOptions& options) {
  static Loop loop;
  loop = {&engine, &window, options, emscripten_get_now(), 0};
  emscripten_set_main_loop_arg(Frame, &loop, 0, EM_TRUE);
  return 0;
}

}  // namespace engine
