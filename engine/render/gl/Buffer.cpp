/*
 * Holds a vertex array with its vertex and index buffers, created at the first Bind, so an object
 * can be constructed before there is a GL context. The setters and Attribute bind the array
 * themselves and leave it bound.
 */
#include "engine/render/gl/Buffer.h"

namespace engine::gl {

VertexArray::~VertexArray() {
  if (!HasContext()) return;
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void VertexArray::Bind() {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so a later Bind brings the indices back. It does
    // not remember GL_ARRAY_BUFFER, hence the explicit binds elsewhere.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    return;
  }
  glBindVertexArray(vao_);
}

void VertexArray::SetVertices(const void* data, std::size_t bytes, bool dynamic) {
  Bind();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Static data gets new storage each time; dynamic data is overwritten in place while it fits.
  // Dynamic uploads of 100, 60 and 120 bytes allocate, reuse and allocate again.
  if (bytes > vboSize_ || !dynamic) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    vboSize_ = bytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}

void VertexArray::SetIndices(const void* data, std::size_t bytes, bool dynamic) {
  // Has to come first, or the index buffer would attach to whatever array was bound before.
  Bind();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  if (bytes > eboSize_ || !dynamic) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    eboSize_ = bytes;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }
}

void VertexArray::Attribute(GLuint location, int components, std::size_t stride, std::size_t offset, GLenum type,
                            bool normalized) {
  Bind();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(location);
  // GL records the buffer bound at this moment as the attribute's source; the offset is in bytes,
  // passed as a pointer.
  glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace engine::gl
