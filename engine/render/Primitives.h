#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

// Generated meshes, centred on the origin.
class Primitives {
 public:
  static std::shared_ptr<Mesh> Cube(const glm::vec3& size = glm::vec3(1.0f));
  // Flat, facing +y, on the xz plane.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f);
  // Flat, facing -z (towards a camera looking along +z), on the xy plane.
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along y.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
  // The toy token: a thick disc along z with a rounded rim. Both faces carry a picture that
  // fills the flat face (uv 0..1 across its diameter) and reads the right way round from
  // either side; the rim samples uv (0, 0), which a padded picture keeps clear.
  static std::shared_ptr<Mesh> RoundedDisc(float radius = 1.0f, float thickness = 0.5f, int segments = 48,
                                           int rimSteps = 8);
  // A box with rounded edges and corners (trays, buttons in the world).
  static std::shared_ptr<Mesh> RoundedBox(const glm::vec3& size, float cornerRadius, int steps = 4);

  // Makes every triangle wind the front-face way for its vertices' normals.
  static void FixWinding(const std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
};

}  // namespace engine
