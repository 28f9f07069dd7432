/*
 * Turns the layer-kind table into prefabs that build a layer's frames. RegisterKuangTemplates
 * reads the table once, pairs each run of cells with its list of unit sizes, and hands a copy of
 * that pairing to a builder function per kind. Called with a parent, a builder makes the group
 * root, then one frame per run, and in each frame the anchors, a crate look and a shelf look. The
 * builders share one mesh cache, so equal boxes use one mesh, while colours stay with each
 * renderer's own material.
 */
#include "content/play2/KuangTemplates.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "content/play2/LayerShade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/data/JsonContentCheck.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangClass.h"

namespace content {
namespace {

// KuangCellCentre divides by this to find a cell's row, so it has to agree with kLayerPlanCells,
// the bound Runs clamps to.
constexpr int kPlanSide = 7;
// Taken off the looks only, never off the cell pitch, so anchors stay centred on their cells: a
// one-cell frame is 4 - 0.25 = 3.75 wide.
constexpr float kGap = 0.25f;   // space between neighbouring frames
constexpr float kWall = 0.35f;  // thickness of the crate's rim walls and dividers
constexpr float kCorner = 0.25f;

// Warm wood: a dark crate on the floor, a light shelf above it.
constexpr glm::vec4 kCrateWood{0.55f, 0.36f, 0.21f, 1.0f};
constexpr glm::vec4 kCrateRim{0.42f, 0.26f, 0.14f, 1.0f};
constexpr glm::vec4 kShelfWood{0.86f, 0.69f, 0.47f, 1.0f};
constexpr glm::vec4 kShelfEdge{0.74f, 0.56f, 0.35f, 1.0f};

// One frame: an inclusive run of cells, and the widths of its units in cells, listed from the
// left.
struct FrameLayout {
  int first = 0;  // cells first ... last
  int last = 0;
  std::vector<float> units;
};

struct KindLayout {
  KuangData data;
  std::vector<FrameLayout> frames;
};

// Box meshes by size, shared by every instance of every template.
class MeshCache {
 public:
  // The key is the exact size, and the corner radius is the same for all boxes so it needs no
  // place in it. A size not seen before gets an empty pointer from the map, which is what triggers
  // building the mesh.
  std::shared_ptr<engine::Mesh> Box(const glm::vec3& size) {
    const std::array<float, 3> key{size.x, size.y, size.z};
    auto& mesh = meshes_[key];
    if (!mesh) mesh = engine::Primitives::RoundedBox(size, kCorner);
    return mesh;
  }

 private:
  std::map<std::array<float, 3>, std::shared_ptr<engine::Mesh>> meshes_;
};

// The runs "a-b" of a layer kind's "array", in order, as the table's reader marks them.
std::vector<std::pair<int, int>> Runs(const std::string& array) {
  std::vector<std::pair<int, int>> runs;
  for (const std::string& piece : json_conventions::SplitListAt(array, ',')) {
    const auto ends = json_conventions::SplitListAt(piece, '-');
    int a = 0, b = 0;
    // A piece that is not two integers is left out, which also lowers the run count that
    // RegisterKuangTemplates compares with the unit lists.
    if (ends.size() != 2 || !json_conventions::ParseIntegerText(ends[0], a) ||
        !json_conventions::ParseIntegerText(ends[1], b))
      continue;
    // Ends are clamped to the plan, and a run left empty is dropped: with 49 cells "47-52" becomes
    // 47-48, and "5-3" gives nothing.
    a = std::max(a, 0);
    b = std::min(b, kLayerPlanCells - 1);
    if (a <= b) runs.emplace_back(a, b);
  }
  return runs;
}

engine::MeshRenderer* AddBox(MeshCache& meshes, engine::GameObject& parent, const std::string& name,
                             const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour, bool collider) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(centre);
  engine::Material material;
  material.color = colour;
  auto* renderer = go->AddComponent<engine::MeshRenderer>(meshes.Box(size), material);
  if (collider) go->AddComponent<engine::BoxCollider>()->SetSize(size);
  return renderer;
}

// One look of a frame: a slab whose top face is y = 0, with a rim and dividers between units
// when `rim` is set (the crate), or a thin edge strip along the front (the shelf).
engine::GameObject* BuildLook(MeshCache& meshes, engine::GameObject& frame, const char* name, float z, float width,
                              const std::vector<float>& unitEdges, float height, bool crate) {
  engine::GameObject* look = engine::GameObject::Create(name, &frame.transform());
  look->transform().SetLocalPosition({0.0f, 0.0f, z});
  const float depth = KuangLook::kCell - kGap;
  // Lowering the centre by half the height puts the top at y = 0 whatever the height, so the same
  // anchors fit both looks. The crate, 3 high, spans -3 to 0. Only this box carries a collider.
  AddBox(meshes, *look, "body", {0.0f, -height / 2.0f, 0.0f}, {width, height, depth}, crate ? kCrateWood : kShelfWood,
         true);
  if (crate) {
    const float y = KuangLook::kRim / 2.0f;
    const glm::vec3 longWall{width, KuangLook::kRim, kWall};
    // The walls move in by half their thickness to end flush with the body: at depth 3.75 the
    // front wall is centred at -1.7 and its outer face is at -1.875.
    AddBox(meshes, *look, "rim_front", {0.0f, y, (kWall - depth) / 2.0f}, longWall, kCrateRim, false);
    AddBox(meshes, *look, "rim_back", {0.0f, y, (depth - kWall) / 2.0f}, longWall, kCrateRim, false);
    const glm::vec3 shortWall{kWall, KuangLook::kRim, depth};
    AddBox(meshes, *look, "rim_left", {(kWall - width) / 2.0f, y, 0.0f}, shortWall, kCrateRim, false);
    AddBox(meshes, *look, "rim_right", {(width - kWall) / 2.0f, y, 0.0f}, shortWall, kCrateRim, false);
    // The edges are x positions in the frame's space; they serve unchanged here because the look
    // is shifted from the frame only in z.
    for (std::size_t i = 0; i < unitEdges.size(); ++i)
      AddBox(meshes, *look, fmt::format("divider_{}", i), {unitEdges[i], y, 0.0f}, shortWall, kCrateRim, false);
  } else {
    // At 1.2 times the shelf's height the strip stands out a little above and below: 0.72 high
    // around -0.3, it spans -0.66 to 0.06.
    AddBox(meshes, *look, "edge", {0.0f, -height / 2.0f, (kWall - depth) / 2.0f}, {width, height * 1.2f, kWall},
           kShelfEdge, false);
  }
  return look;
}

engine::GameObject* BuildFrame(MeshCache& meshes, engine::GameObject& group, int index, const FrameLayout& layout) {
  engine::GameObject* go = engine::GameObject::Create(fmt::format("Kuang_Frame_{}", index), &group.transform());
  const glm::vec2 a = KuangCellCentre(layout.first);
  const glm::vec2 b = KuangCellCentre(layout.last);
  const float centreX = (a.x + b.x) / 2.0f;
  const float z = a.y;  // a run lies in one row of the plan
  // Only x goes on the frame itself. The row's z is given to the anchors and looks below, so
  // setting it here as well would count it twice.
  go->transform().SetLocalPosition({centreX, 0.0f, 0.0f});
  auto* frame = go->AddComponent<KuangAtt>();
  frame->Seat = fmt::format("{}-{}", layout.first, layout.last);
  frame->UnitSize = layout.units;

  // Anchors first: the level build reaches the first object as child 0 of child 0 of a frame.
  const float width = static_cast<float>(layout.last - layout.first + 1) * KuangLook::kCell;
  // Works in whole cells, without the gap. For cells 0-2 with units 1 and 2, the width is 12 and
  // left starts at -6: the anchors land at -4 and 2, with one divider at -2.
  float left = -width / 2.0f;
  std::vector<float> edges;
  for (std::size_t u = 0; u < layout.units.size(); ++u) {
    const float span = layout.units[u] * KuangLook::kCell;
    engine::GameObject* anchor = engine::GameObject::Create(fmt::format("Point_{}", u), &go->transform());
    anchor->transform().SetLocalPosition({left + span / 2.0f, 0.0f, z});
    frame->Live_Point.push_back(&anchor->transform());
    left += span;
    // The last unit adds no edge, since its right side is where the crate's own rim stands.
    if (u + 1 < layout.units.size()) edges.push_back(left);
  }
  frame->mesh_thick = BuildLook(meshes, *go, "mesh_thick", z, width - kGap, edges, KuangLook::kThickHeight, true);
  frame->mesh_thin = BuildLook(meshes, *go, "mesh_thin", z, width - kGap, edges, KuangLook::kThinHeight, false);
  // A new frame shows the shelf; the crate stays hidden until it is switched on.
  frame->mesh_thick->SetActive(false);
  go->AddComponent<LayerShade>();  // last: it takes the colours of the looks built above
  return go;
}

engine::GameObject* BuildGroup(MeshCache& meshes, engine::Transform* parent, const KindLayout& kind) {
  engine::GameObject* root = engine::GameObject::Create(fmt::format("Kuang_{}", kind.data.Id), parent);
  auto* group = root->AddComponent<KuangClass>();
  group->id = kind.data.Id;
  group->Type = kind.data.Type;
  group->Type_id = kind.data.Type_id;
  group->AttArray.assign(kind.data.arraySeat.begin(), kind.data.arraySeat.end());
  // Frames are added in run order, which CheckFrameGroup relies on when it compares their seats
  // with the table's array.
  for (std::size_t i = 0; i < kind.frames.size(); ++i) BuildFrame(meshes, *root, static_cast<int>(i), kind.frames[i]);
  return root;
}

}  // namespace

// Cell 0 gives (-12, 12), cell 24 the origin and cell 48 (12, -12).
glm::vec2 KuangCellCentre(int cell) {
  const int column = cell % kPlanSide;
  const int row = cell / kPlanSide;
  const float half = static_cast<float>(kPlanSide - 1) / 2.0f;
  return {(static_cast<float>(column) - half) * KuangLook::kCell, (half - static_cast<float>(row)) * KuangLook::kCell};
}

std::vector<const engine::Prefab*> RegisterKuangTemplates() {
  std::vector<const engine::Prefab*> registered;
  JsonList tables;
  std::map<int, JsonContentCheck::FrameUnits> units;
  try {
    const nlohmann::json document = JsonList::LoadTable(JsonList::kKuangListPre);
    tables.JsonKuanglList(document);
    std::vector<ContentProblem> problems;
    units = JsonContentCheck::ReadLayouts(document, problems);
    // Layout problems are logged but do not end the registration; a ContentError does, with an
    // empty result.
    for (const ContentProblem& p : problems) spdlog::error("frame templates: {}", p.Text());
  } catch (const ContentError& e) {
    spdlog::error("frame templates: {}", e.what());
    return registered;
  }
  // Each builder holds a share of this cache, so it outlives this function for as long as a
  // template needs it.
  auto meshes = std::make_shared<MeshCache>();
  for (const auto& [id, data] : tables.JsongKuangDataDic) {
    const auto runs = Runs(data.array);
    const auto found = units.find(id);
    // Every run needs its own unit list: "0-2,4-6" needs two. On a mismatch the whole kind is
    // skipped, which also keeps the indexing below in range.
    if (found == units.end() || found->second.size() != runs.size()) {
      spdlog::error("frame templates: layer kind {} has {} runs and {} frames of units; no template", id, runs.size(),
                    found == units.end() ? 0 : found->second.size());
      continue;
    }
    KindLayout layout{data, {}};
    for (std::size_t i = 0; i < runs.size(); ++i)
      layout.frames.push_back({runs[i].first, runs[i].second, found->second[i]});
    const std::string path = KuangClass::TemplatePath(id);
    // The layout is captured by value because both it and the tables are gone once this function
    // returns.
    engine::Resources::Register(
        path, engine::Prefab(fmt::format("Kuang_{}", id), [layout, meshes](engine::Transform* parent) {
          return BuildGroup(*meshes, parent, layout);
        }));
    registered.push_back(engine::Resources::LoadPrefab(path));
  }
  return registered;
}

}  // namespace content
