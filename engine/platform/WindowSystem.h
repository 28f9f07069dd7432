#pragma once
#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace engine {

// Plugs the window into the frame loop: events and input first, the render passes and the
// buffer swap last. `afterRender` sees each drawn frame before it is shown (screenshots, tests).
class WindowSystem final : public EngineSystem {
 public:
  explicit WindowSystem(Window& window) : window_(window) {}
  void OnInput() override;
  void OnRender() override;
  void OnQuit() override;
  void SetAfterRender(std::function<void(const RenderContext&)> hook) { afterRender_ = std::move(hook); }
  long renderedFrames() const { return renderedFrames_; }
  // Seconds spent drawing the last frame (passes and the wait for GL to finish them when `finish`).
  double lastRenderSeconds() const { return lastRenderSeconds_; }
  void SetFinishEachFrame(bool finish) { finish_ = finish; }

 private:
  Window& window_;
  std::function<void(const RenderContext&)> afterRender_;
  long renderedFrames_ = 0;
  double lastRenderSeconds_ = 0;
  bool finish_ = false;
};

// Runs frames until the window closes or the game quits. Frame time is measured on the
// wall clock here, once, and handed to the engine.
struct LoopOptions {
  long maxFrames = 0;          // 0 = until closed
  std::string screenshotPath;  // written after `screenshotFrame` frames, then the loop ends
  long screenshotFrame = 0;
  float fixedDelta = 0;  // > 0: step this much per frame instead of the wall clock
};
int RunLoop(Engine& engine, Window& window, WindowSystem& system, const LoopOptions& options);

}  // namespace engine
