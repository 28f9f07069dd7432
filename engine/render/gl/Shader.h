#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/gl/GL.h"

namespace engine::gl {

// A linked vertex + fragment program. Sources without a #version line get the platform's
// header ("#version 330 core" here) so the same text also serves GLES 3.0 later.
// Attributes use explicit layout locations in the source.
class Shader {
 public:
  // nullptr on a compile or link error; the log goes to `error` (and to the log).
  static std::unique_ptr<Shader> Create(std::string_view vertexSource, std::string_view fragmentSource,
                                        std::string* error = nullptr);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const;
  GLuint id() const { return program_; }
  // -1 when the program has no such active uniform (setting it is then a no-op).
  GLint Location(const std::string& name) const;

  void SetInt(const std::string& name, int v) const;
  void SetFloat(const std::string& name, float v) const;
  void SetVec2(const std::string& name, const glm::vec2& v) const;
  void SetVec3(const std::string& name, const glm::vec3& v) const;
  void SetVec4(const std::string& name, const glm::vec4& v) const;
  void SetMat3(const std::string& name, const glm::mat3& m) const;
  void SetMat4(const std::string& name, const glm::mat4& m) const;

  static const char* kVersionHeader;

 private:
  explicit Shader(GLuint program) : program_(program) {}
  GLuint program_ = 0;
  mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
