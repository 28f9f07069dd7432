/*
 * Walks the tree of a canvas recursively, handing placement, alpha and the raycast flag down from
 * parent to child, and calls back for each element. BuildCanvasMesh uses the walk to list the
 * graphics to draw, then goes over that list twice: once to gather glyphs, once to fill the mesh.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIMesh.h"

namespace engine::ui {
namespace {

// `here` is the placement of `go` itself, already resolved. Alpha and raycasts are passed by
// value, so a group affects its own branch and not its siblings.
void Walk(GameObject& go, const RectTransform::Placement& here, float alpha, bool raycasts,
          const std::function<void(const CanvasVisit&)>& visit) {
  if (const auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha *= g->alpha;
    raycasts = raycasts && g->blocksRaycasts;
  }
  visit(CanvasVisit{go, here, alpha, raycasts});
  // Copy: a visit may reorder or add children (never during drawing, but hit handlers may).
  const std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) {
    GameObject& c = child->gameObject();
    if (!c.activeSelf() || c.GetComponent<Canvas>()) continue;
    const RectTransform* rt = c.GetComponent<RectTransform>();
    if (!rt) continue;
    Walk(c, rt->PlaceIn(here), alpha, raycasts, visit);
  }
}

}  // namespace

void WalkCanvas(Canvas& canvas, const std::function<void(const CanvasVisit&)>& visit) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return;
  RectTransform::Placement top;
  if (const RectTransform* rt = root.GetComponent<RectTransform>()) {
    top = rt->PlaceAsRoot();
  } else {
    // Without a RectTransform the root spans the whole canvas with its pivot in the centre, (540,
    // 960) for 1080x1920.
    top.size = canvas.size();
    top.pivotPosition = top.size * 0.5f;
  }
  Walk(root, top, 1.0f, true, visit);
}

void BuildCanvasMesh(Canvas& canvas, UIMesh& mesh) {
  mesh.Clear(canvas.size());
  struct Drawn {
    Graphic* graphic;
    RectTransform::Placement placement;
    float alpha;
  };
  std::vector<Drawn> drawn;
  WalkCanvas(canvas, [&](const CanvasVisit& v) {
    if (v.alpha <= 0.0f) return;
    for (const auto& c : v.object.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) drawn.push_back({g, v.placement, v.alpha});
  });
  GlyphBatch glyphs;
  // All texts are gathered before any is populated, so each font gets its missing glyphs in one
  // batch that it can split among threads.
  for (const Drawn& d : drawn) d.graphic->GatherGlyphs(d.placement, d.alpha, glyphs);
  glyphs.Bake();
  for (const Drawn& d : drawn) d.graphic->Populate(mesh, d.placement, d.alpha);
}

}  // namespace engine::ui
