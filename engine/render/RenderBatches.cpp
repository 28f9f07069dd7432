/*
 * Turns the scene's renderers into lists of instanced draws. Build filters by layer and splits
 * solid from blended renderers; Group then writes one InstanceData per renderer and opens a new
 * batch whenever the key changes, so a batch covers the run of instances given by its first and
 * count. Solid batches are reordered as wholes, blended renderers before grouping. BuildCasters
 * makes a simpler list for the depth pass, and as both start with Clear, a RenderList holds the
 * result of only the latest call.
 */
#include "engine/render/RenderBatches.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Everything that must match for two renderers to share a draw.
auto Key(const MeshRenderer* r) {
  // Colour is left out because it travels per instance. Mesh and texture compare by address, so
  // equal copies do not merge.
  const Material& m = r->material;
  return std::make_tuple(r->mesh.get(), m.texture.get(), static_cast<int>(m.textureMode), m.unlit, m.specular,
                         m.shininess, m.emission.r, m.emission.g, m.emission.b, r->castShadows, r->receiveShadows);
}

bool Drawable(const MeshRenderer* r) { return r->mesh && !r->mesh->indices().empty(); }

void Group(std::vector<const MeshRenderer*>& items, std::vector<InstanceData>& instances, std::vector<RenderBatch>& out,
           bool sortByKey) {
  if (sortByKey)
    std::stable_sort(items.begin(), items.end(),
                     [](const MeshRenderer* a, const MeshRenderer* b) { return Key(a) < Key(b); });
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MeshRenderer* r = items[i];
    // Without sorting, only neighbours with equal keys merge: keys A, B, A give three batches,
    // which keeps the order of the items.
    if (out.empty() || i == 0 || Key(items[i - 1]) != Key(r)) {
      RenderBatch b;
      b.mesh = r->mesh;
      b.material = r->material;
      b.castShadows = r->castShadows;
      b.receiveShadows = r->receiveShadows;
      b.first = instances.size();
      out.push_back(std::move(b));
    }
    instances.push_back({r->transform().localToWorldMatrix(), r->material.color});
    ++out.back().count;
  }
}

}  // namespace

void RenderList::Clear() {
  instances.clear();
  opaque.clear();
  transparent.clear();
  highlighted.clear();
}

void RenderList::Build(std::uint32_t cullingMask, const glm::vec3& cameraPosition, const glm::vec3& cameraForward) {
  Clear();
  std::vector<const MeshRenderer*> solid, blended;
  for (const MeshRenderer* r : MeshRenderer::All()) {
    const int layer = r->layer();
    // The range test comes first because shifting by a negative amount or by 32 or more is
    // undefined.
    if (layer < 0 || layer > 31 || !(cullingMask & (1u << layer)) || !Drawable(r)) continue;
    (r->material.transparent ? blended : solid).push_back(r);
    if (layer == kLayerHighlight) highlighted.push_back(r);
  }
  Group(solid, instances, opaque, true);
  // Nearer batches first, so the depth test spares the shading of what they hide.
  std::vector<std::pair<float, std::size_t>> order;
  for (std::size_t i = 0; i < opaque.size(); ++i) {
    // A batch's depth is the mean over its instances, each measured from the model's translation
    // column along the camera's forward: depths 2 and 6 count as 4.
    float sum = 0;
    for (std::size_t k = opaque[i].first; k < opaque[i].first + opaque[i].count; ++k)
      sum += glm::dot(glm::vec3(instances[k].model[3]) - cameraPosition, cameraForward);
    order.emplace_back(sum / static_cast<float>(std::max<std::size_t>(1, opaque[i].count)), i);
  }
  std::stable_sort(order.begin(), order.end());
  std::vector<RenderBatch> sorted;
  sorted.reserve(opaque.size());
  // Moving whole batches is enough; their first still points at the same run of instances, which
  // stays in place.
  for (const auto& [depth, i] : order) sorted.push_back(std::move(opaque[i]));
  opaque = std::move(sorted);
  std::vector<std::pair<float, const MeshRenderer*>> byDepth;
  byDepth.reserve(blended.size());
  for (const MeshRenderer* r : blended)
    byDepth.emplace_back(glm::dot(r->transform().position() - cameraPosition, cameraForward), r);
  std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  blended.clear();
  for (const auto& [d, r] : byDepth) blended.push_back(r);
  Group(blended, instances, transparent, false);
}

void RenderList::BuildCasters() {
  Clear();
  // The depth pass reads no material, so one draw per caster mesh is enough.
  auto casterMesh = [](const MeshRenderer* r) -> const std::shared_ptr<Mesh>& {
    // Needs a mesh, which Drawable has checked for each caster before this is called.
    const auto& proxy = r->mesh->shadowProxy();
    return proxy && !proxy->indices().empty() ? proxy : r->mesh;
  };
  std::vector<const MeshRenderer*> casters;
  for (const MeshRenderer* r : MeshRenderer::All())
    if (r->castShadows && !r->material.transparent && Drawable(r)) casters.push_back(r);
  // Sorting by the mesh actually drawn puts its users side by side, so the loop below only has to
  // compare with the last batch.
  std::stable_sort(casters.begin(), casters.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
    return casterMesh(a).get() < casterMesh(b).get();
  });
  for (const MeshRenderer* r : casters) {
    const auto& mesh = casterMesh(r);
    if (opaque.empty() || opaque.back().mesh != mesh) {
      RenderBatch b;
      b.mesh = mesh;
      b.first = instances.size();
      opaque.push_back(std::move(b));
    }
    instances.push_back({r->transform().localToWorldMatrix(), glm::vec4(1.0f)});
    ++opaque.back().count;
  }
}

}  // namespace engine
