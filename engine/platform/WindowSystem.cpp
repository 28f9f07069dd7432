#include "engine/platform/WindowSystem.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GL.h"

namespace engine {

void WindowSystem::OnInput() {
  window_.PollEvents();
  Input::NewFrame();
}

void WindowSystem::OnRender() {
  const RenderContext ctx = window_.context();
  if (ctx.viewportWidth <= 0 || ctx.viewportHeight <= 0) return;  // minimised
  const auto start = std::chrono::steady_clock::now();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, ctx.framebufferWidth, ctx.framebufferHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the letterbox bars
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glViewport(ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight);
  RenderPipeline::Render(ctx);
  if (finish_) glFinish();
  lastRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++renderedFrames_;
  if (afterRender_) afterRender_(ctx);
  window_.Present();
  gl::CheckError("frame");
}

void WindowSystem::OnQuit() { window_.RequestClose(); }

int RunLoop(Engine& engine, Window& window, WindowSystem& system, const LoopOptions& options) {
  bool wrote = false;
  int status = 0;
  if (!options.screenshotPath.empty()) {
    system.SetAfterRender([&](const RenderContext& ctx) {
      if (wrote || system.renderedFrames() < options.screenshotFrame) return;
      std::string error;
      if (WritePng(options.screenshotPath, CaptureGameView(ctx), &error)) {
        spdlog::info("screenshot written to {}", options.screenshotPath);
      } else {
        spdlog::error("screenshot: {}", error);
        status = 1;
      }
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
    ++frames;
    if (wrote) break;
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
  }
  system.SetAfterRender(nullptr);
  return status;
}

}  // namespace engine
