#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/ViewFit.h"
#include "engine/render/RenderPipeline.h"

struct GLFWwindow;

namespace engine {

struct WindowOptions {
  int width = 540;  // window size in screen coordinates (scaled on high-DPI monitors)
  int height = 960;
  std::string title = "Kelvora";
  bool vsync = true;
  bool resizable = true;
  bool visible = true;
  // The game view keeps this width:height inside the window, with bars around it.
  float aspect = 9.0f / 16.0f;
};

// The desktop window with its GL context (GLFW, GL 3.3 core). It feeds Input and Screen from
// the window's events and gives the render passes the letterboxed game view.
class Window {
 public:
  // Connects to the display ahead of Create, which would otherwise do it. Call it before the
  // process starts other threads: it changes an environment variable for a moment. A failure
  // shows at Create.
  static void Connect();
  // nullptr when no window or GL context can be made; `error` says why in one line.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool shouldClose() const;
  void RequestClose();
  // Handles pending window events: pointer, keys, resize, focus. Updates Screen's size.
  void PollEvents();
  // The game view for this frame; an empty view (minimised window) has zero size.
  RenderContext context() const { return ViewContext(view_, fbSize_); }
  void Present();
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  bool focused() const { return focused_; }
  // Called with false when the window loses focus and true when it gets it back.
  void SetFocusCallback(std::function<void(bool focused)> callback) { onFocus_ = std::move(callback); }
  void SetVsync(bool on);
  glm::ivec2 framebufferSize() const { return fbSize_; }
  GLFWwindow* handle() const { return window_; }

 private:
  explicit Window(GLFWwindow* window, const WindowOptions& options);
  static Window* From(GLFWwindow* w);
  void UpdateView();
  glm::vec2 ToGameView(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  WindowOptions options_;
  glm::ivec4 view_{0};  // letterboxed game view in framebuffer pixels
  glm::ivec2 fbSize_{0};
  bool fullscreen_ = false;
  bool focused_ = true;
  glm::ivec4 windowedRect_{0};
  std::function<void(bool)> onFocus_;
};

}  // namespace engine
