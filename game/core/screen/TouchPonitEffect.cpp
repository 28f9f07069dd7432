/*
 * On each press, converts the screen position to a point local to its own area, takes a spark from
 * the pool, places and plays it there, and starts a delayed call that hands it back after
 * kLifetime.
 */
#include "game/core/screen/TouchPonitEffect.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/PoolManager.h"

void TouchPonitEffect::OnPointerDown(const engine::ui::PointerEventData& e) {
  auto* area = gameObject().GetComponent<engine::ui::RectTransform>();
  auto* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  if (!area || !canvas) return;
  if (!touchEffect) {
    spdlog::warn("TouchPonitEffect on '{}' has no spark template", gameObject().name());
    return;
  }
  const glm::vec2 local = area->CanvasToLocal(canvas->ScreenToCanvas(e.position));
  engine::GameObject* spark = PoolManager::Instance().Get(*touchEffect);
  if (!spark) return;
  // The parent is set before the position, because the point is local to this area.
  spark->transform().SetParent(&transform(), false);
  spark->transform().SetLocalPosition({local.x, local.y, 0.0f});
  if (auto* rt = spark->GetComponent<engine::ui::RectTransform>()) {
    // Anchored at the area's pivot, so the anchored position is the local point itself.
    rt->anchorMin = rt->anchorMax = area->pivot;
    rt->anchoredPosition = local;
  }
  if (auto* particles = spark->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
  // The delayed call holds a weak reference, so a spark destroyed within that time is skipped
  // instead of being released.
  engine::WeakRef<engine::GameObject> ref(spark);
  StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [ref] {
        if (engine::GameObject* s = ref.get()) PoolManager::Instance().Release(s);
      },
      kLifetime));
}
