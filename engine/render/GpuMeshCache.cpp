/*
 * Keeps one vertex array and two buffers per mesh, filled on demand. Bind finds or creates the
 * mesh's entry, uploads if the entry is new or its version is stale, then points the instance
 * attributes at the caller's slice of the shared buffer. Sweep drops entries whose mesh has died;
 * it makes GL calls, so it needs a current context.
 */
#include "engine/render/GpuMeshCache.h"

#include <cstddef>

namespace engine {

GpuMeshCache::~GpuMeshCache() {
  // Without a context no GL call may be made, so the names are simply dropped.
  if (!gl::HasContext()) return;
  for (auto& [serial, e] : entries_) Free(e);
}

void GpuMeshCache::Free(Entry& e) {
  if (e.ebo) glDeleteBuffers(1, &e.ebo);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  e.vao = e.vbo = e.ebo = 0;
}

void GpuMeshCache::Upload(Entry& e, const Mesh& mesh) {
  // The names are made once; a changed mesh refills the same buffers.
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
  }
  // The vertex array must be bound first, because it records the index buffer binding and the
  // attribute pointers set below.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  e.indexCount = static_cast<GLsizei>(mesh.indices().size());
  e.version = mesh.version();
}

const GpuMeshCache::Entry& GpuMeshCache::Bind(const std::shared_ptr<Mesh>& mesh, GLuint instanceBuffer,
                                              std::size_t instanceOffset) {
  // Keyed by serial rather than address, so a new mesh allocated where an old one lived can't pick
  // up its buffers. The returned reference stays valid until Sweep erases the entry.
  Entry& e = entries_[mesh->serial()];
  if (e.mesh.expired()) e.mesh = mesh;
  if (!e.vao || e.version != mesh->version()) Upload(e, *mesh);
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(InstanceData);
  // The starting instance is baked into the attribute pointers, so they are set again on each
  // Bind. Attributes 4 to 7 take the four vec4s at bytes 0, 16, 32 and 48 of an instance, and
  // divisor 1 advances them once per instance.
  const std::size_t base = instanceOffset * sizeof(InstanceData);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
    glVertexAttribDivisor(4 + i, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribDivisor(8, 1);
  return e;
}

void GpuMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
