#pragma once

namespace engine {
class Prefab;
}

namespace content {

// The interface effects of the stacked-frame mode, registered in engine::Resources:
// - the merge effect: three stars "ef_UiHit_1" ... "ef_UiHit_3" that fly to the progress bar;
// - the gold effect: a flash, a gold coin "ef_UiHit_2" that flies to the collection counter, a glint;
// - the touch spark: a ring that grows and fades where the player presses.
// Each root is a centred point (no size) with the orbs as children, placed by anchored position.
struct EffectTemplates {
  static constexpr const char* kHitPath = "Prefabs/Effect/Ef_HitPartic";
  static constexpr const char* kGoldPath = "Prefabs/Effect/Ef_Gold_HitPartic";
  static constexpr const char* kTouchPath = "Prefabs/Effect/TouchEffct";

  const engine::Prefab* hit = nullptr;
  const engine::Prefab* gold = nullptr;
  const engine::Prefab* touch = nullptr;
};

EffectTemplates RegisterEffectTemplates();

}  // namespace content
