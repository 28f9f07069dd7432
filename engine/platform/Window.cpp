/*
 * Opens the desktop window and its OpenGL context, and passes GLFW's events on to Input and
 * Screen. Connect can start GLFW early; Create starts it if need be, builds the Window and hands
 * it to the caller, and the destructor shuts GLFW down. The callbacks find their Window through
 * GLFW's user pointer. UpdateView keeps the framebuffer size and view rectangle that both pointer
 * mapping and rendering read, so it has to run after any size change.
 */
#include "engine/platform/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/ViewFit.h"
#include "engine/render/gl/GL.h"

namespace engine {
namespace {

std::string g_lastGlfwError;  // GLFW reports errors through a C callback

// Keeps the latest message so that Create can add it to its own error text.
void OnGlfwError(int code, const char* text) {
  g_lastGlfwError = text ? text : "unknown";
  spdlog::debug("GLFW error {}: {}", code, g_lastGlfwError);
}

}  // namespace

Window* Window::From(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

void Window::Connect() {
  glfwSetErrorCallback(OnGlfwError);
  // The game reads no typed text, yet opening X's input method parses the locale's whole
  // compose table: about 20 ms of the launch under a UTF-8 locale. It reads an empty one
  // instead, and the variable is put back at once, so nothing the game starts inherits it.
  const char* had = std::getenv("XCOMPOSEFILE");
  // Copied because setenv may invalidate the pointer from getenv. An empty optional means the
  // variable was unset, which is not the same as set to an empty string.
  const std::optional<std::string> saved = had ? std::optional<std::string>(had) : std::nullopt;
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  glfwInit();
  if (saved)
    setenv("XCOMPOSEFILE", saved->c_str(), 1);
  else
    unsetenv("XCOMPOSEFILE");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + (g_lastGlfwError.empty() ? "" : ": " + g_lastGlfwError);
    return nullptr;
  };
  glfwSetErrorCallback(OnGlfwError);
  // Returns at once if Connect has already started GLFW, and tries again if that attempt failed.
  if (!glfwInit()) return fail("cannot open a window (no display?)");
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  // macOS gives a core profile context only with this hint.
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  GLFWwindow* w = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  // There is no Window yet whose destructor would clean up, so GLFW is shut down here. The error
  // text is our own copy and outlives it.
  if (!w) {
    glfwTerminate();
    return fail("cannot create an OpenGL 3.3 window");
  }
  // The context must be current before SetVsync, since glfwSwapInterval acts on the current one.
  glfwMakeContextCurrent(w);
  gl::SetHasContext(true);
  // The constructor is private, so make_unique cannot call it.
  auto window = std::unique_ptr<Window>(new Window(w, options));
  window->SetVsync(options.vsync);
  int ww = 0, wh = 0;
  float sx = 1, sy = 1;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetWindowContentScale(w, &sx, &sy);
  const glm::ivec2 fb = window->framebufferSize();
  spdlog::info("window {}x{} (framebuffer {}x{}, content scale {:.2f}), GL {}", ww, wh, fb.x, fb.y, sx, gl::Describe());
  return window;
}

Window::Window(GLFWwindow* window, const WindowOptions& options) : window_(window), options_(options) {
  // Comes before the callbacks are set, as they cast this pointer. It stays valid because a Window
  // can be neither copied nor moved.
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(
      window_, [](GLFWwindow* w, double x, double y) { Input::SetPointerPosition(From(w)->ToGameView(x, y)); });
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    // Refreshes the position first, so the press lands where the pointer is now even if no move
    // event came before it.
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Input::SetPointerPosition(From(w)->ToGameView(x, y));
    // Left is 0, right is 1, and the middle and extra buttons share 2.
    const int b = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2;
    Input::SetButton(b, action == GLFW_PRESS);
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;
    // F11 also goes on to the mapping below, so the game sees the key as well.
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) From(w)->ToggleFullscreen();
    const auto mapped = MapGlfwKey(key);
    if (!mapped) return;
    if (action == GLFW_PRESS)
      Input::PressKey(*mapped);
    else
      Input::ReleaseKey(*mapped);
  });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
    Window* self = From(w);
    self->focused_ = focused == GLFW_TRUE;
    if (!self->focused_) Input::SetButton(0, false);  // a press can't outlive the focus
    if (self->onFocus_) self->onFocus_(self->focused_);
  });
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { From(w)->UpdateView(); });
  UpdateView();
}

// glfwTerminate ends GLFW for the whole process, so only one Window may exist at a time.
Window::~Window() {
  if (window_) {
    gl::SetHasContext(false);
    glfwDestroyWindow(window_);
    glfwTerminate();
  }
}

bool Window::shouldClose() const { return glfwWindowShouldClose(window_) != 0; }
void Window::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }

void Window::PollEvents() {
  glfwPollEvents();
  // Also picks up a changed content scale, for which no callback is set.
  UpdateView();
}

void Window::UpdateView() {
  int fw = 0, fh = 0;
  glfwGetFramebufferSize(window_, &fw, &fh);
  fbSize_ = {fw, fh};
  view_ = FitView(fbSize_, options_.aspect);
  // While minimised, the view is empty but Screen keeps its last size and DPI, so game code does
  // not see a zero size.
  if (view_.z <= 0) return;
  if (Screen::width() != view_.z || Screen::height() != view_.w) Screen::SetSize(view_.z, view_.w);
  float sx = 1, sy = 1;
  glfwGetWindowContentScale(window_, &sx, &sy);
  // Scale 1 counts as 96 DPI, so a scale of 1.5 gives 144.
  Screen::SetDpi(96.0f * sx);
}

glm::vec2 Window::ToGameView(double x, double y) const {
  int ww = 1, wh = 1;
  // Window units can differ from framebuffer pixels on high-DPI screens, so both sizes go into the
  // conversion.
  glfwGetWindowSize(window_, &ww, &wh);
  return ToViewPoint({x, y}, {ww, wh}, fbSize_, view_);
}

void Window::Present() { glfwSwapBuffers(window_); }

void Window::SetVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

void Window::ToggleFullscreen() {
  if (!fullscreen_) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a monitor or video mode the window stays as it is.
    if (!mode) return;
    // Saved before the switch, because afterwards GLFW reports the fullscreen position and size.
    glfwGetWindowPos(window_, &windowedRect_.x, &windowedRect_.y);
    glfwGetWindowSize(window_, &windowedRect_.z, &windowedRect_.w);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    fullscreen_ = true;
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowedRect_.x, windowedRect_.y, windowedRect_.z, windowedRect_.w, 0);
    fullscreen_ = false;
  }
  // Applies the swap interval from the options again after the mode change, then refits the view
  // without waiting for the next poll.
  SetVsync(options_.vsync);
  UpdateView();
}

}  // namespace engine
