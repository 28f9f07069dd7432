/*
 * Keeps the list of enabled mesh renderers and works out their world boxes from the mesh's local
 * box and the object's matrix. All returns the live list, so enabling or disabling a renderer
 * while walking it invalidates the iteration.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;  // what the renderer draws
  return renderers;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() { Registry().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Registry(), this); }

int MeshRenderer::layer() const { return gameObject().layer(); }

Bounds MeshRenderer::bounds() const {
  // Without a mesh the box shrinks to the object's position.
  if (!mesh) return {transform().position(), glm::vec3(0.0f)};
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

OutlineSettings& OutlineSettings::Get() {
  static OutlineSettings settings;  // the scene's outline effect
  return settings;
}

}  // namespace engine
