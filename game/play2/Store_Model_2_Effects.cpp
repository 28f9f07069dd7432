// The tray's flying effects: the merge effect that flies to the progress bar and the gold effect
// that flies to the collection counter. Both hang under the HUD's effect node.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasPosition.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/PoolManager.h"
#include "game/core/screen/SkillSizeAdapter.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/LevelHud.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/Store_Model_2.h"

namespace {

// The flight has to stay shorter than kGoldLife. The release kills tweens on the effect's
// children, so a flight of 2 seconds or more would be cut off before it reached the counter.
constexpr float kGoldFlyTime = 1.0f;
constexpr float kGoldLife = 2.0f;
// The fill starts when the first hit lands, 1.00 s into the merge effect, and so ends at about
// 2.00 s, before the effect is released. It runs on the bar, which ReleaseEffect doesn't touch.
constexpr float kBarFillTime = 1.0f;

engine::ui::RectTransform* RectOf(engine::GameObject* go) {
  return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// Null when the template has no child of that name or the child has no RectTransform; the callers
// then skip that flight and the rest of the effect still plays.
engine::ui::RectTransform* ChildRect(engine::GameObject& effect, const char* name) {
  engine::Transform* t = effect.transform().Find(name);
  return t ? t->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

// The canvas of the mode's scene root: its rectangle converts world points to canvas points.
engine::ui::RectTransform* ModeCanvas(const GameManager& gm) {
  if (!gm.Mode_2) return nullptr;
  engine::Transform* canvas = gm.Mode_2->transform().Find("Canvas");
  return canvas ? canvas->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

// Everything the scene must supply is checked before the pool is asked, so a skipped effect never
// leaves an object checked out. Whoever gets a non-null effect must end it with ReleaseEffect.
engine::GameObject* Store_Model_2::PlaceEffect(const engine::Prefab* prefab, const glm::vec3& position,
                                               glm::vec2 offset) {
  GameManager* gm = GameManager::Instance();
  const LevelHud* hud = gm ? gm->gameSceneUI_Model_2 : nullptr;
  engine::GameObject* layer = hud ? hud->EffectLayer() : nullptr;
  engine::ui::RectTransform* canvas = gm ? ModeCanvas(*gm) : nullptr;
  engine::Camera* camera = engine::Camera::main();
  if (!prefab || !layer || !canvas || !camera) {
    spdlog::debug("effect skipped: the scene has no effect template, HUD node, canvas or camera");
    return nullptr;
  }
  engine::GameObject* effect = PoolManager::Instance().Get(*prefab);
  if (!effect) return nullptr;
  effects_.push_back(effect);
  effect->transform().SetParent(&layer->transform(), false);
  effect->transform().SetLocalPosition(glm::vec3(0.0f));
  // The root rests at the layer's origin and the children carry the position, so each hit can
  // later fly on its own.
  if (auto* rect = RectOf(effect)) rect->anchoredPosition = glm::vec2(0.0f);
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play(true);

  const glm::vec2 at = engine::ui::WorldToUGUIPosition(*canvas, *camera, position) + offset;
  for (engine::Transform* child : effect->transform().children()) {
    child->SetLocalPosition(glm::vec3(child->localPosition().x, child->localPosition().y, 0.0f));
    if (auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>()) rect->anchoredPosition = at;
  }
  if (auto* adapter = effect->GetComponent<SkillSizeAdapter>()) adapter->Appsize();
  return effect;
}

// Dead references are dropped from effects_ on each call, so a null `effect`, from a weak
// reference that expired during a wait, still tidies the list. An inactive effect is not handed to
// the pool a second time.
void Store_Model_2::ReleaseEffect(engine::GameObject* effect) {
  std::erase_if(effects_, [effect](const engine::WeakRef<engine::GameObject>& e) { return !e || e.get() == effect; });
  if (!effect || !effect->activeSelf()) return;
  // The flights are tweens on the children's rects. Left running, they would go on moving the
  // children after the pool had given the effect out again.
  for (engine::Transform* child : effect->transform().children())
    if (auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>()) engine::Tweens::Kill(rect);
  PoolManager::Instance().Release(effect);
}

// The three hits start at 0.05, 0.20 and 0.35 s and fly for 0.95, 1.00 and 1.05 s, so they land at
// 1.00, 1.20 and 1.40 s. The effect is released at 3.35 s.
engine::Routine Store_Model_2::ShowEfPartic(glm::vec3 position) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->prefabSetting) co_return;
  engine::GameObject* effect = PlaceEffect(gm->prefabSetting->Ef_HitPartic, position, {-position.x, 0.0f});
  if (!effect) co_return;
  // The effect can be destroyed or switched off while the coroutine waits, so this reference is
  // tested after each wait before the next hit starts.
  engine::WeakRef<engine::GameObject> ref(effect);
  engine::ui::Image* bar = gm->gameSceneUI_Model_2 ? gm->gameSceneUI_Model_2->ProgressBar() : nullptr;
  engine::ui::RectTransform* barRect = bar ? bar->rectTransform() : nullptr;
  engine::ui::RectTransform* effectRect = RectOf(effect);

  // The front of the bar's fill, in the effect's own units.
  auto target = [&]() -> glm::vec2 {
    // Without a bar or an effect rect the hit flies to the effect's own origin.
    if (!barRect || !effectRect) return glm::vec2(0.0f);
    const glm::vec2 size = barRect->size();
    const glm::vec2 t = effectRect->CanvasToLocal(barRect->LocalToCanvas({0.0f, size.y / 2.0f}));
    float s = effect->transform().localScale().x;
    if (s == 0.0f) s = 1.0f;
    // With t.x 0, a bar 400 wide, a fill of 0.25 and scale 1, x is 0 - 200 + 100 = -100; at scale
    // 2 it is -50. A zero scale was replaced by 1 above to keep the division valid. The lambda
    // runs anew for each hit, so a later hit aims at the fill as it stands then.
    return {(t.x - size.x / 2.0f + size.x * bar->fillAmount) / s, t.y - 10.0f};
  };
  auto fly = [&](const char* name, float seconds, bool fillsBar) {
    engine::ui::RectTransform* hit = ChildRect(*effect, name);
    if (!hit) return;
    engine::Tween tween = engine::ui::UITweens::AnchorPos(*hit, target(), seconds).SetEase(engine::Ease::InQuad);
    if (!fillsBar || !bar) return;
    // The fill is worked out on landing, not at launch, so picks made during the flight count too:
    // 30 clicked of 120 gives 0.25. The casts matter, as integer division would give 0 until the
    // level was finished, and the check on Num keeps the divisor above zero.
    tween.OnComplete([bar] {
      GameManager* g = GameManager::Instance();
      GamePlayController* c = GamePlayController::instance.get();
      const Model2_LevelData* record = c ? c->CurLevelRecord_Model_2() : nullptr;
      if (!g || !record || record->Num <= 0) return;
      const float fill = static_cast<float>(g->CurLevelClickedObjNum) / static_cast<float>(record->Num);
      engine::ui::UITweens::FillAmount(*bar, fill, kBarFillTime);
    });
  };

  co_await engine::WaitSeconds{0.05};
  if (!ref || !ref->activeSelf()) co_return;
  fly("ef_UiHit_1", 0.95f, true);
  co_await engine::WaitSeconds{0.15};
  if (!ref || !ref->activeSelf()) co_return;
  fly("ef_UiHit_2", 1.0f, false);
  co_await engine::WaitSeconds{0.15};
  if (!ref || !ref->activeSelf()) co_return;
  fly("ef_UiHit_3", 1.05f, false);
  co_await engine::WaitSeconds{3.0};
  ReleaseEffect(ref.get());
}

void Store_Model_2::ShowGoldEffect(const glm::vec3& position) { StartCoroutine(GoldEffect(position)); }

// Only one child flies here. If it or the counter is missing, the effect plays in place and is
// released after the same kGoldLife. No check is needed after the wait, because ReleaseEffect
// handles a lost or inactive effect itself.
engine::Routine Store_Model_2::GoldEffect(glm::vec3 position) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->prefabSetting) co_return;
  engine::GameObject* effect = PlaceEffect(gm->prefabSetting->Ef_Gold_HitPartic, position, {-position.x, -2.0f});
  if (!effect) co_return;
  engine::WeakRef<engine::GameObject> ref(effect);
  engine::ui::RectTransform* effectRect = RectOf(effect);
  engine::ui::RectTransform* counter =
      RectOf(gm->gameSceneUI_Model_2 ? gm->gameSceneUI_Model_2->CollectTarget() : nullptr);
  if (engine::ui::RectTransform* hit = ChildRect(*effect, "ef_UiHit_2"); hit && effectRect && counter) {
    const glm::vec2 to = effectRect->CanvasToLocal(counter->LocalToCanvas({0.0f, 0.0f})) - glm::vec2(0.0f, 10.0f);
    engine::ui::UITweens::AnchorPos(*hit, to, kGoldFlyTime).SetEase(engine::Ease::InQuad);
  }
  co_await engine::WaitSeconds{kGoldLife};
  ReleaseEffect(ref.get());
}
