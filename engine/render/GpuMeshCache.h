#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBatches.h"
#include "engine/render/gl/GL.h"

namespace engine {

// GL copies of the meshes drawn so far, re-uploaded when a mesh's version changes and freed
// when the mesh is gone. Each mesh's vertex array also reads the shared instance buffer.
class GpuMeshCache {
 public:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    std::uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };

  ~GpuMeshCache();
  // The mesh's vertex array, bound, with its instance attributes pointing at `instanceOffset`
  // instances into `instanceBuffer`.
  const Entry& Bind(const std::shared_ptr<Mesh>& mesh, GLuint instanceBuffer, std::size_t instanceOffset);
  // Frees the GL copies of meshes that no longer exist.
  void Sweep();
  std::size_t size() const { return entries_.size(); }

 private:
  void Upload(Entry& e, const Mesh& mesh);
  void Free(Entry& e);
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
