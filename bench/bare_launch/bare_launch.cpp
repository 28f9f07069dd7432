// The floor of a launch on this machine's GL: a window with the game's hints, one textured quad
// cleared and presented, and the seconds from the process's start to that frame, read with the
// game's own clock. scripts/bench runs it beside the game's launches.
#define GLFW_INCLUDE_NONE
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

#include "engine/host/ProcessClock.h"

namespace {

const char* const kVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vUV = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  gl_Position = vec4(vUV * 1.6 - 0.8, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV); }
)";

GLuint Compile(GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

}  // namespace

int main() {
  setenv("XCOMPOSEFILE", "/dev/null", 1);  // as the game's window: no compose table to read
  if (!glfwInit()) {
    std::fputs("bare_launch: cannot open a window (no display?)\n", stderr);
    return 1;
  }
  // The hints of the game's window.
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_STENCIL_BITS, 8);
  GLFWwindow* window = glfwCreateWindow(540, 960, "bare launch", nullptr, nullptr);
  if (!window) {
    std::fputs("bare_launch: cannot create an OpenGL 3.3 window\n", stderr);
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::fputs("bare_launch: the quad's shader did not build\n", stderr);
    return 1;
  }
  const unsigned char pixels[] = {255, 200, 40, 255, 40, 120, 255, 255, 40, 120, 255, 255, 255, 200, 40, 255};
  GLuint texture = 0, vertexArray = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);

  int width = 0, height = 0;
  glfwGetFramebufferSize(window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glfwSwapBuffers(window);
  std::printf("bare launch: first frame on screen %.3f s after the process started\n",
              engine::SecondsSinceProcessStart());

  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
