#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Render layers the game uses: 8 for pickable objects, 9 for the highlighted one (drawn with
// the outline of OutlineSettings).
inline constexpr int kLayerObjects = 8;
inline constexpr int kLayerHighlight = 9;

// Draws a mesh with a material at its object's transform, in its object's render layer.
class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, Material material) : mesh(std::move(mesh)), material(std::move(material)) {}

  std::shared_ptr<Mesh> mesh;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  // World-space box of the mesh at the current pose.
  Bounds bounds() const;
  int layer() const;

  // Every enabled renderer on an active object (what the renderer walks each frame).
  static const std::vector<MeshRenderer*>& All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The highlight outline's look. Active while scale > 0.
struct OutlineSettings {
  glm::vec4 color{1.0f};
  float scale = 1.0f;  // 1 = about 3 pixels on a 960-pixel-high view
  static OutlineSettings& Get();
};

}  // namespace engine
