/*
 * Polls events and draws the frame within the window's current view. An empty view skips drawing,
 * the frame count and the swap alike.
 */
#include "engine/platform/WindowSystem.h"

#include <chrono>

#include "engine/input/Input.h"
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
  // glClear obeys the scissor box but not the viewport, so a scissor left on would keep the bars
  // from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, ctx.framebufferWidth, ctx.framebufferHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the letterbox bars
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glViewport(ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight);
  RenderPipeline::Render(ctx);
  // Without this wait, the time below covers little more than issuing the commands.
  if (finish_) glFinish();
  lastRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ++renderedFrames_;
  // Must come before Present, since the back buffer's contents are undefined after a swap.
  if (afterRender_) afterRender_(ctx);
  window_.Present();
  gl::CheckError("frame");
}

void WindowSystem::OnQuit() { window_.RequestClose(); }

}  // namespace engine
