/*
 * Keeps a mesh's box, serial and version in step with its geometry. SetGeometry recomputes the box
 * and raises the version, which GpuMeshCache compares to decide on a new upload.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)), serial_(NextSerial()) {
  RecalculateBounds();
}

std::uint64_t Mesh::NextSerial() {
  // Atomic, so meshes built on different threads still get distinct serials.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  RecalculateBounds();
  ++version_;
}

void Mesh::RecalculateBounds() {
  // An empty mesh has no front vertex to start from, so its box becomes a point at the local
  // origin.
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 mn = vertices_.front().position, mx = mn;
  for (const Vertex& v : vertices_) {
    mn = glm::min(mn, v.position);
    mx = glm::max(mx, v.position);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

}  // namespace engine
