#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gl/GL.h"

namespace engine {

class Camera;
namespace gl {
class Shader;
class Texture;
}  // namespace gl

// Draws the live particles of every particle system a camera sees, as camera-facing quads.
class ParticleRenderer {
 public:
  ParticleRenderer();
  ~ParticleRenderer();
  void Draw(const Camera& camera, const glm::mat4& viewProj);

 private:
  struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
  };
  bool Ensure();
  std::unique_ptr<gl::Shader> shader_;
  std::shared_ptr<gl::Texture> dot_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t capacity_ = 0;  // quads
  std::vector<QuadVertex> vertices_;
};

}  // namespace engine
