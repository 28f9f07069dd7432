#pragma once
#include <cstddef>

#include "engine/render/gl/GL.h"

namespace engine::gl {

// A vertex array with one vertex buffer and one index buffer, for streamed or static geometry.
// Made lazily on first use, so it can live in objects created before the context.
class VertexArray {
 public:
  VertexArray() = default;
  ~VertexArray();
  VertexArray(const VertexArray&) = delete;
  VertexArray& operator=(const VertexArray&) = delete;

  // Binds the VAO (creating it and its buffers on first use).
  void Bind();
  // Replaces the vertex data (GL_DYNAMIC_DRAW when `dynamic`), growing the buffer as needed.
  void SetVertices(const void* data, std::size_t bytes, bool dynamic = true);
  void SetIndices(const void* data, std::size_t bytes, bool dynamic = true);
  // Float attribute at `location`: `components` floats, `stride` bytes, `offset` bytes.
  void Attribute(GLuint location, int components, std::size_t stride, std::size_t offset, GLenum type = GL_FLOAT,
                 bool normalized = false);
  GLuint vao() const { return vao_; }
  GLuint vbo() const { return vbo_; }
  GLuint ebo() const { return ebo_; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t vboSize_ = 0, eboSize_ = 0;
};

}  // namespace engine::gl
