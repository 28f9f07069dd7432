#include "engine/render/gl/GL.h"

#include <spdlog/spdlog.h>

namespace engine::gl {
namespace {
bool g_hasContext = false;  // GL state is per thread and we render on the main thread only
}

bool HasContext() { return g_hasContext; }
void SetHasContext(bool has) { g_hasContext = has; }

bool CheckError(const char* where) {
  if (!g_hasContext) return true;
  bool ok = true;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    spdlog::error("GL error 0x{:04x} in {}", static_cast<unsigned>(e), where);
    ok = false;
  }
  return ok;
}

std::string Describe() {
  auto text = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "unknown");
  };
  return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

}  // namespace engine::gl
