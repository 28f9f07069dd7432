#pragma once
// The GL entry points we use: the GL 3.3 core profile, kept to what GLES 3.0 also has.
// Mesa's libGL exports them directly, so no run-time loader is needed on the desktop.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2 in the browser
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string>

namespace engine::gl {

// True once a context has been made current on this thread (the window sets it).
bool HasContext();
void SetHasContext(bool has);
// Logs and returns false when GL reports an error; `where` names the caller.
bool CheckError(const char* where);
// "<version> on <renderer>" of the current context, for the log.
std::string Describe();

}  // namespace engine::gl
