#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

// One drawn copy of a mesh.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
};

// Renderers that share a mesh and every material setting but colour: one instanced draw.
struct RenderBatch {
  std::shared_ptr<Mesh> mesh;
  Material material;  // colour unused; each instance has its own
  bool castShadows = true;
  bool receiveShadows = true;
  std::size_t first = 0;  // into RenderList::instances
  std::size_t count = 0;
};

// What a camera sees this frame, grouped for drawing. Built on the CPU from the scene.
struct RenderList {
  std::vector<InstanceData> instances;
  std::vector<RenderBatch> opaque;               // grouped by mesh and material
  std::vector<RenderBatch> transparent;          // back to front, merged only when adjacent
  std::vector<const MeshRenderer*> highlighted;  // layer-9 renderers, for the outline

  // Collects every enabled renderer whose layer is in `cullingMask`. `cameraPosition` and
  // `cameraForward` order the transparent ones.
  void Build(std::uint32_t cullingMask, const glm::vec3& cameraPosition, const glm::vec3& cameraForward);
  // Renderers that cast shadows, in any layer.
  void BuildCasters();
  void Clear();
};

}  // namespace engine
