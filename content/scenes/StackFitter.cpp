/*
 * Measures where the visible frames land on the screen and corrects this transform until they fill
 * the area. Measure projects the frames' bounds and returns a relative scale and a world shift;
 * Apply carries out all or part of that correction. Snap repeats the pair at full strength when a
 * level starts, while LateUpdate eases towards the fit frame by frame and stops once it is close
 * enough. Since each measurement sees the result of the last Apply, the two work as a feedback
 * loop.
 */
#include "content/scenes/StackFitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/play2/LayerShade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GamePlayController.h"
#include "game/play2/KuangAtt.h"

namespace content {
namespace {

constexpr float kEaseRate = 5.0f;      // per second, towards the fitted pose
constexpr float kSettled = 0.02f;      // a fit this close is left alone (no physics rebuild)
constexpr float kSettledShift = 0.3f;  // world units, a few pixels
constexpr int kSnapSteps = 12;

engine::GameObject* ActiveLook(const KuangAtt& frame) {
  for (engine::GameObject* look : {frame.mesh_thick, frame.mesh_thin})
    if (look && look->activeInHierarchy()) return look;
  return nullptr;
}

}  // namespace

void StackFitter::Awake() {
  // The frames are in place when the level starts; the tutorial points at them right after.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) { Snap(); });
}

// Also sets the shade of the frames as it goes, so shading stays current even when LateUpdate
// finds the fit settled. The result keeps any = false when there is no controller, no camera or
// nothing with an area to measure.
StackFitter::Fit StackFitter::Measure() {
  Fit fit;
  GamePlayController* gpc = GamePlayController::instance.get();
  const engine::Camera* camera = engine::Camera::main();
  if (!gpc || !camera) return fit;
  // The top layer has to be known before the second loop, which shades against it: with top 3, a
  // frame on layer 1 gets 1 - 0.13 * 2 = 0.74.
  int top = -1;
  for (const KuangAtt* frame : gpc->kuangAtts)
    if (frame && frame->gameObject().activeInHierarchy() && frame->CurLayer < kVisibleLayers)
      top = std::max(top, frame->CurLayer);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  float depth = 0.0f;
  int boxes = 0;
  for (KuangAtt* frame : gpc->kuangAtts) {
    if (!frame || !frame->gameObject().activeInHierarchy() || frame->CurLayer >= kVisibleLayers) continue;
    if (auto* shade = frame->gameObject().GetComponent<LayerShade>())
      shade->Shade(1.0f - kShadePerLayer * static_cast<float>(top - frame->CurLayer));
    engine::GameObject* look = ActiveLook(*frame);
    if (!look) continue;
    for (const engine::MeshRenderer* r : look->GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Bounds b = r->bounds();
      for (int c = 0; c < 8; ++c) {
        // The three bits of c pick min or max per axis: c = 5 gives max x, min y, max z.
        const glm::vec3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                               c & 4 ? b.max().z : b.min().z};
        const glm::vec3 v = camera->WorldToViewportPoint(corner);
        lo = glm::min(lo, glm::vec2(v));
        hi = glm::max(hi, glm::vec2(v));
        depth += v.z;
        ++boxes;
      }
    }
  }
  if (boxes == 0 || hi.x <= lo.x || hi.y <= lo.y) return fit;
  depth /= static_cast<float>(boxes);
  fit.any = true;
  const glm::vec2 size = hi - lo;
  // The smaller ratio lets both sides fit. With the default area of 0.94 by 0.45, a box of 0.5 by
  // 0.5 gives 1.88 and 0.9, so 0.9 is used.
  fit.scale = std::min((area.z - area.x) / size.x, (area.w - area.y) / size.y);
  // The viewport shift of the box's centre, as world units at the stack's depth (the camera
  // looks straight down, +z up the screen).
  const glm::vec2 shift = (glm::vec2(area.x + area.z, area.y + area.w) - (lo + hi)) * 0.5f;
  const float halfH = depth * std::tan(glm::radians(camera->fieldOfView) / 2.0f);
  const float halfW = halfH * camera->aspect();
  // The view is 2 * halfH high at this depth, so a viewport shift of 0.1 with halfH 10 becomes 2
  // world units.
  fit.shift = {shift.x * 2.0f * halfW, shift.y * 2.0f * halfH};
  return fit;
}

void StackFitter::Apply(const Fit& fit, float amount) {
  engine::Transform& t = transform();
  const float now = t.localScale().x;
  // fit.scale is relative to the current scale: a wanted 1.2 at amount 0.5 multiplies it by 1.1.
  const float scale = std::clamp(now * (1.0f + (fit.scale - 1.0f) * amount), minScale, maxScale);
  glm::vec3 p = t.localPosition();
  p.x += fit.shift.x * amount;
  p.z += fit.shift.y * amount;
  // Keeps the height pivotHeight fixed: at scale 0.8, y is 9.4, and 47 * 0.8 + 9.4 is 47 again.
  p.y = pivotHeight * (1.0f - scale);
  t.SetLocalPosition(p);
  t.SetLocalScale(glm::vec3(scale));
}

void StackFitter::Snap() {
  // One pass is not exact, because scaling changes the depths, and so the perspective, that the
  // shift was worked out from.
  for (int i = 0; i < kSnapSteps; ++i) {
    const Fit fit = Measure();
    if (!fit.any) return;
    Apply(fit, 1.0f);
  }
}

void StackFitter::LateUpdate() {
  const Fit fit = Measure();
  if (!fit.any) return;
  const float scale = transform().localScale().x;
  // A scale held at its limit can't get closer to the fit, so it counts as settled; otherwise
  // Apply would run each frame for nothing.
  const bool pinned = (fit.scale > 1.0f && scale >= maxScale) || (fit.scale < 1.0f && scale <= minScale);
  const bool settled = (std::abs(fit.scale - 1.0f) < kSettled || pinned) && glm::length(fit.shift) < kSettledShift;
  if (settled) return;
  // The exponential makes the easing independent of the frame rate: at 60 frames per second, about
  // 8% of the remaining error goes per frame.
  Apply(fit, 1.0f - std::exp(-kEaseRate * engine::Time::deltaTime()));
}

}  // namespace content
