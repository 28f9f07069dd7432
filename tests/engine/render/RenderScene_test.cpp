// The CPU side of rendering: meshes, batching, the pass list. No GL needed.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBatches.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/Texture.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Primitives;

TEST(Primitives, EveryTriangleFacesOutwardAndTheBoundsFit) {
  struct Case {
    std::string name;
    std::shared_ptr<engine::Mesh> mesh;
    glm::vec3 size;
  };
  const Case cases[] = {
      {"cube", Primitives::Cube({2, 1, 3}), {2, 1, 3}},
      {"sphere", Primitives::Sphere(0.5f), {1, 1, 1}},
      {"cylinder", Primitives::Cylinder(0.5f, 2.0f), {1, 2, 1}},
      {"disc", Primitives::RoundedDisc(1.0f, 0.5f), {2, 2, 0.5f}},
      {"rounded box", Primitives::RoundedBox({3, 1, 2}, 0.3f, 3), {3, 1, 2}},
  };
  for (const Case& c : cases) {
    const auto& v = c.mesh->vertices();
    const auto& idx = c.mesh->indices();
    ASSERT_EQ(idx.size() % 3, 0u) << c.name;
    // For a convex shape around the origin, an outward face's normal points away from the centre.
    int inward = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, cc = v[idx[t + 2]].position;
      // The cross product points to the side from which a, b, c wind forward. On the cube's face
      // at x = 1 it runs along +x and the centroid has x = 1, so the dot product is positive; the
      // reverse winding makes it negative and is counted.
      const glm::vec3 n = glm::cross(b - a, cc - a);
      // A triangle without area has no direction, and the sign of its dot product would be
      // rounding noise.
      if (glm::length(n) < 1e-9f) continue;  // degenerate seams
      if (glm::dot(n, (a + b + cc) / 3.0f) < 0) ++inward;
    }
    EXPECT_EQ(inward, 0) << c.name;
    // Sizes are full extents, not halves: a cylinder of radius 0.5 and height 2 measures 1 x 2 x
    // 1.
    const glm::vec3 size = c.mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
  }
}

TEST(Primitives, BothDiscFacesShowThePictureTheRightWayRound) {
  const auto disc = Primitives::RoundedDisc(1.0f, 0.4f, 16, 4);
  // Seen from its own side, a face's +x edge is on the viewer's right (front) or left (back).
  bool front = false, back = false;
  for (const engine::Vertex& v : disc->vertices()) {
    // 0.8 is the radius 1 less half the 0.4 thickness, where the flat face is expected to meet the
    // rounded rim. With y at 0 this picks the face's outermost +x vertices.
    if (std::abs(v.position.x - 0.8f) > 1e-4f || std::abs(v.position.y) > 1e-4f) continue;
    if (v.uv == glm::vec2(0.0f)) continue;  // the rim's edge ring, no picture
    if (v.normal.z < -0.99f) {
      EXPECT_GT(v.uv.x, 0.9f);  // front, viewed from -z: +x is right, the picture's right edge
      front = true;
    }
    if (v.normal.z > 0.99f) {
      EXPECT_LT(v.uv.x, 0.1f);  // back, viewed from +z: +x is on the left, the picture's left edge
      back = true;
    }
  }
  // Without this the test would pass on a disc where no vertex matched the filter and nothing was
  // compared.
  EXPECT_TRUE(front && back);
}

class BatchTest : public EngineTest {
 protected:
  // The returned renderer belongs to its new GameObject, so callers use the pointer without
  // freeing it.
  MeshRenderer* Add(const std::shared_ptr<engine::Mesh>& mesh, engine::Material m, int layer, glm::vec3 pos = {}) {
    auto* go = GameObject::Create("R");
    go->SetLayer(layer);
    go->transform().SetPosition(pos);
    return go->AddComponent<MeshRenderer>(mesh, std::move(m));
  }
};

TEST_F(BatchTest, SameMeshAndTextureShareOneInstancedDraw) {
  auto disc = Primitives::RoundedDisc();
  auto cube = Primitives::Cube();
  auto texA = engine::gl::Texture::FromRGBA(1, 1, nullptr, false);
  auto texB = engine::gl::Texture::FromRGBA(1, 1, nullptr, false);
  engine::Material a, b;
  a.texture = texA;
  b.texture = texB;
  for (int i = 0; i < 10; ++i) {
    // Odd i takes a, even i takes b: five discs of each.
    engine::Material m = i % 2 ? a : b;
    m.color = glm::vec4(static_cast<float>(i) / 10.0f);  // colour is per instance
    Add(disc, m, 8);
  }
  Add(cube, {}, 0);
  Add(cube, {}, 0);
  MeshRenderer* hidden = Add(cube, {}, 3);
  // Same mesh and texture as the odd discs but another layer: it joins their batch, making 6, and
  // is listed in highlighted as well.
  MeshRenderer* lit = Add(disc, a, engine::kLayerHighlight);

  engine::RenderList list;
  // The mask has every bit but bit 3, which leaves out the cube on layer 3. What remains is 6 + 5
  // + 2 = 13 instances.
  list.Build(~(1u << 3), {0, 0, -10}, {0, 0, 1});
  EXPECT_EQ(list.opaque.size(), 3u);  // disc+A (6 with the highlighted one), disc+B (5), cube (2)
  EXPECT_EQ(list.instances.size(), 13u);
  std::size_t total = 0;
  for (const auto& batch : list.opaque) {
    total += batch.count;
    // A batch is a range into the shared instances array, so its last index must still lie inside
    // it.
    for (std::size_t i = batch.first + 1; i < batch.first + batch.count; ++i) EXPECT_LT(i, list.instances.size());
  }
  EXPECT_EQ(total, 13u);
  ASSERT_EQ(list.highlighted.size(), 1u);
  EXPECT_EQ(list.highlighted[0], lit);

  hidden->gameObject().SetActive(false);
  // The mask now lets layer 3 through, so only being inactive can keep the hidden cube out and the
  // total at 13.
  list.Build(~0u, {0, 0, -10}, {0, 0, 1});
  EXPECT_EQ(list.instances.size(), 13u) << "inactive objects are not drawn";
}

TEST_F(BatchTest, ShadowCastersDrawOnePerCasterMeshWithTheCoarseProxy) {
  auto fine = Primitives::RoundedDisc(1.0f, 0.4f, 32, 4);
  auto coarse = Primitives::RoundedDisc(1.0f, 0.4f, 8, 2);
  fine->SetShadowProxy(coarse);
  auto cube = Primitives::Cube();
  engine::Material a, b, glass;
  a.texture = engine::gl::Texture::FromRGBA(1, 1, nullptr, false);
  b.texture = engine::gl::Texture::FromRGBA(1, 1, nullptr, false);
  glass.transparent = true;
  // Three discs use a on layer 9 and three use b on layer 8. In a colour pass the textures would
  // split them; for depth, all six belong in one batch.
  for (int i = 0; i < 6; ++i) Add(fine, i % 2 ? a : b, 8 + i % 2);  // two materials, two layers
  Add(cube, a, 0);
  Add(cube, {}, 0)->castShadows = false;
  Add(cube, glass, 0);

  engine::RenderList list;
  // Of nine renderers, the six discs and the first cube cast: 6 + 1 = 7 instances in two batches.
  // The second cube has casting switched off and the third is transparent.
  list.BuildCasters();
  ASSERT_EQ(list.opaque.size(), 2u) << "materials and layers do not split the depth pass";
  std::size_t total = 0;
  bool proxied = false;
  for (const auto& batch : list.opaque) {
    total += batch.count;
    EXPECT_NE(batch.mesh, fine) << "the fine mesh never goes into the shadow map";
    if (batch.mesh == coarse) {
      proxied = true;
      EXPECT_EQ(batch.count, 6u);
    }
  }
  // The count of 6 is checked only inside the branch for the coarse mesh, so the test must prove
  // that the branch was taken.
  EXPECT_TRUE(proxied);
  EXPECT_EQ(total, 7u) << "non-casters and transparent renderers cast nothing";
  EXPECT_EQ(list.instances.size(), 7u);
}

TEST_F(BatchTest, TransparentObjectsDrawBackToFront) {
  auto quad = Primitives::Quad();
  engine::Material glass;
  glass.transparent = true;
  // Added as near, far, middle, so neither the order of creation nor its reverse gives the right
  // answer. From the camera at z = -10 looking along +z the depths are 11, 19 and 15, so the draw
  // order must be z = 9, 5, 1.
  MeshRenderer* nearR = Add(quad, glass, 0, {0, 0, 1});
  MeshRenderer* farR = Add(quad, glass, 0, {0, 0, 9});
  MeshRenderer* mid = Add(quad, glass, 0, {0, 0, 5});
  engine::RenderList list;
  list.Build(~0u, {0, 0, -10}, {0, 0, 1});
  ASSERT_EQ(list.instances.size(), 3u);
  EXPECT_TRUE(list.opaque.empty());
  // glm matrices are indexed by column, so model[3] is the translation and its z the object's
  // depth in the world.
  EXPECT_FLOAT_EQ(list.instances[0].model[3].z, farR->transform().position().z);
  EXPECT_FLOAT_EQ(list.instances[1].model[3].z, mid->transform().position().z);
  EXPECT_FLOAT_EQ(list.instances[2].model[3].z, nearR->transform().position().z);
}

TEST(RenderPipelineTest, PassesRunInOrderAndReplaceByName) {
  // The pass list is static state, so passes left by earlier code in the process would otherwise
  // run here too.
  engine::RenderPipeline::Clear();
  std::vector<std::string> ran;
  // Added first with the highest number, yet expected last: the number decides the order, not the
  // time of adding.
  engine::RenderPipeline::AddPass(100, "ui", [&](const engine::RenderContext&) { ran.push_back("ui"); });
  engine::RenderPipeline::AddPass(0, "scene", [&](const engine::RenderContext&) { ran.push_back("scene"); });
  engine::RenderPipeline::AddPass(50, "fx", [&](const engine::RenderContext&) { ran.push_back("fx"); });
  engine::RenderPipeline::AddPass(50, "fx", [&](const engine::RenderContext&) { ran.push_back("fx2"); });
  engine::RenderPipeline::Render({});
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "fx2", "ui"}));
  // "fx2" is what the second pass writes into ran, not its name; both were added as "fx".
  engine::RenderPipeline::RemovePass("fx2");  // no such pass: nothing happens
  engine::RenderPipeline::RemovePass("fx");
  ran.clear();
  engine::RenderPipeline::Render({});
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "ui"}));
  // The passes hold references to the local ran, so they must be gone before it is destroyed.
  engine::RenderPipeline::Clear();
}

}  // namespace
