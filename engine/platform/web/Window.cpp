// The browser's window: the page's canvas with a WebGL 2 context. The canvas fills the page (its
// CSS); its drawing buffer follows the CSS size times the device pixel ratio, checked each frame
// so resizes, rotation and zoom are followed. Mouse and touch drive the one pointer: the first
// finger down is the pointer until it lifts, other fingers are ignored, as on a phone. A hidden
// tab is the desktop's focus loss.
#include "engine/platform/Window.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/ViewFit.h"
#include "engine/render/gl/GL.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;
constexpr long kNoFinger = -1;
long g_finger = kNoFinger;  // the touch that is the pointer
bool g_closed = false;

glm::dvec2 CssSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return {w, h};
}

}  // namespace

void Window::Connect() {}  // the page's canvas is there already

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = false;
  a.depth = true;
  a.stencil = true;
  a.antialias = false;  // as the desktop's default framebuffer
  g_context = emscripten_webgl_create_context(kCanvas, &a);
  if (g_context <= 0) {
    if (error) *error = "cannot create a WebGL 2 context (error " + std::to_string(g_context) + ")";
    return nullptr;
  }
  emscripten_webgl_make_context_current(g_context);
  gl::SetHasContext(true);
  emscripten_set_window_title(options.title.c_str());
  auto window = std::unique_ptr<Window>(new Window(nullptr, options));
  const glm::ivec2 fb = window->framebufferSize();
  const glm::dvec2 css = CssSize();
  spdlog::info("canvas {}x{} (framebuffer {}x{}, pixel ratio {:.2f}), {}", css.x, css.y, fb.x, fb.y,
               emscripten_get_device_pixel_ratio(), gl::Describe());
  return window;
}

Window::Window(GLFWwindow* window, const WindowOptions& options) : window_(window), options_(options) {
  // The callbacks are lambdas here so they reach the window's private side.
  const auto button = [](int eventType, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
    auto* self = static_cast<Window*>(user);
    Input::SetPointerPosition(self->ToGameView(e->targetX, e->targetY));
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const int b = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
    Input::SetButton(b, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, button);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, button);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, button);

  const auto touch = [](int eventType, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
    auto* self = static_cast<Window*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART && g_finger == kNoFinger) g_finger = t.identifier;
      if (t.identifier != g_finger) continue;  // a second finger
      Input::SetPointerPosition(self->ToGameView(t.targetX, t.targetY));
      if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
        Input::SetButton(0, true);
      } else if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        Input::SetButton(0, false);
        g_finger = kNoFinger;
      }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
  };
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, touch);

  const auto key = [](int eventType, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
    if (e->repeat) return EM_FALSE;
    const std::string_view code = e->code;
    if (code == "F11" && eventType == EMSCRIPTEN_EVENT_KEYDOWN) static_cast<Window*>(user)->ToggleFullscreen();
    if (const auto mapped = MapDomKey(code)) {
      if (eventType == EMSCRIPTEN_EVENT_KEYDOWN)
        Input::PressKey(*mapped);
      else
        Input::ReleaseKey(*mapped);
    }
    return EM_FALSE;  // the browser's own keys (reload, its tools) keep working
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);

  emscripten_set_visibilitychange_callback(this, EM_TRUE,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
                                             auto* self = static_cast<Window*>(user);
                                             self->focused_ = !e->hidden;
                                             if (!self->focused_) {
                                               Input::SetButton(0, false);  // a press can't outlive the focus
                                               g_finger = kNoFinger;
                                             }
                                             if (self->onFocus_) self->onFocus_(self->focused_);
                                             return EM_FALSE;
                                           });
  UpdateView();
}

Window::~Window() {
  emscripten_html5_remove_all_event_listeners();
  gl::SetHasContext(false);
  emscripten_webgl_destroy_context(g_context);
  g_context = 0;
}

bool Window::shouldClose() const { return g_closed; }
void Window::RequestClose() { g_closed = true; }  // a page cannot close its tab; the loop stops

void Window::PollEvents() { UpdateView(); }  // the browser delivers events between frames

void Window::UpdateView() {
  const glm::dvec2 css = CssSize();
  const double ratio = emscripten_get_device_pixel_ratio();
  const glm::ivec2 fb{static_cast<int>(std::lround(css.x * ratio)), static_cast<int>(std::lround(css.y * ratio))};
  int cw = 0, ch = 0;
  emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
  if (fb.x > 0 && fb.y > 0 && (cw != fb.x || ch != fb.y)) emscripten_set_canvas_element_size(kCanvas, fb.x, fb.y);
  fbSize_ = fb;
  view_ = FitView(fbSize_, options_.aspect);
  if (view_.z <= 0) return;
  if (Screen::width() != view_.z || Screen::height() != view_.w) Screen::SetSize(view_.z, view_.w);
  Screen::SetDpi(96.0f * static_cast<float>(ratio));
}

glm::vec2 Window::ToGameView(double x, double y) const { return ToViewPoint({x, y}, CssSize(), fbSize_, view_); }

void Window::Present() {}  // the browser shows the frame when the frame callback returns

void Window::SetVsync(bool) {}  // frames come from the browser's animation frames

void Window::ToggleFullscreen() {
  if (!fullscreen_) {
    EmscriptenFullscreenStrategy s{};
    s.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_DEFAULT;
    s.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
    fullscreen_ = emscripten_request_fullscreen_strategy(kCanvas, EM_TRUE, &s) == EMSCRIPTEN_RESULT_SUCCESS;
  } else {
    emscripten_exit_fullscreen();
    fullscreen_ = false;
  }
}

}  // namespace engine
