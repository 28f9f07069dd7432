/*
 * Compiles vertex and fragment source into a linked GL program and sets its uniforms by name.
 * Create runs each source through Compile, which puts a version header in front where the text has
 * none, then links the two shaders and returns an object that owns the program. The setters find
 * their uniform through Location, which remembers what it looked up, and write to the program in
 * use, so Use has to come first.
 */
#include "engine/render/gl/Shader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

namespace engine::gl {

#ifdef __EMSCRIPTEN__
const char* Shader::kVersionHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* Shader::kVersionHeader = "#version 330 core\n";
#endif

namespace {

std::string WithHeader(std::string_view source) {
  // For a blank source find_first_not_of returns npos; the min turns that into size(), so substr
  // yields an empty view instead of throwing.
  std::string_view trimmed = source.substr(std::min(source.size(), source.find_first_not_of(" \t\r\n")));
  if (trimmed.starts_with("#version")) return std::string(source);
  return std::string(Shader::kVersionHeader) + std::string(source);
}

GLuint Compile(GLenum type, std::string_view source, std::string& log) {
  const std::string text = WithHeader(source);
  // A string_view need not end in a zero byte, but glShaderSource with null lengths expects one,
  // so the text goes through an owned string.
  const char* ptr = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &ptr, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so that a log length of 0 still leaves buf.data() a valid empty
    // string.
    std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
    glGetShaderInfoLog(shader, len, nullptr, buf.data());
    log = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buf.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create(std::string_view vertexSource, std::string_view fragmentSource,
                                       std::string* error) {
  std::string log;
  auto fail = [&](std::string message) -> std::unique_ptr<Shader> {
    spdlog::error("shader: {}", message);
    if (error) *error = std::move(message);
    return nullptr;
  };
  if (!HasContext()) return fail("no GL context");
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) return fail(log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    return fail(log);
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<std::size_t>(std::max(len, 1)));
    glGetProgramInfoLog(program, len, nullptr, buf.data());
    glDeleteProgram(program);
    return fail(std::string("link: ") + buf.data());
  }
  return std::unique_ptr<Shader>(new Shader(program));
}

Shader::~Shader() {
  if (program_ && HasContext()) glDeleteProgram(program_);
}

void Shader::Use() const { glUseProgram(program_); }

GLint Shader::Location(const std::string& name) const {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name.c_str());
  // A result of -1 is cached too, so an unused name costs one GL query, not one per set. Entries
  // stay valid because the program is not linked again.
  locations_.emplace(name, loc);
  return loc;
}

void Shader::SetInt(const std::string& name, int v) const { glUniform1i(Location(name), v); }
void Shader::SetFloat(const std::string& name, float v) const { glUniform1f(Location(name), v); }
void Shader::SetVec2(const std::string& name, const glm::vec2& v) const {
  glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::SetVec3(const std::string& name, const glm::vec3& v) const {
  glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::SetVec4(const std::string& name, const glm::vec4& v) const {
  glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::SetMat3(const std::string& name, const glm::mat3& m) const {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::SetMat4(const std::string& name, const glm::mat4& m) const {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::gl
