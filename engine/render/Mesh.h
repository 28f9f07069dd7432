#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
};

// Shared triangle geometry on the CPU. The renderer uploads it on first use and again whenever
// its version changes, so meshes can be built and edited without a GL context.
// Front faces wind so that cross(b - a, c - a) points outward.
class Mesh {
 public:
  Mesh() : serial_(NextSerial()) {}
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // Local-space box around every vertex.
  const Bounds& bounds() const { return bounds_; }

  // A coarser mesh of the same outline, drawn into the shadow map instead of this one: the
  // shadow pass pays per triangle, and a soft shadow shows no facets.
  const std::shared_ptr<Mesh>& shadowProxy() const { return shadowProxy_; }
  void SetShadowProxy(std::shared_ptr<Mesh> proxy) { shadowProxy_ = std::move(proxy); }

  std::uint64_t serial() const { return serial_; }    // unique per mesh for the process
  std::uint32_t version() const { return version_; }  // bumped by every geometry change

 private:
  static std::uint64_t NextSerial();
  void RecalculateBounds();

  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::shared_ptr<Mesh> shadowProxy_;
  std::uint64_t serial_;
  std::uint32_t version_ = 1;
};

}  // namespace engine
