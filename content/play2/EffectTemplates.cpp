/*
 * Builds the merge, gold and touch effects for the canvas and registers them as prefabs. The
 * builders set up images with an EffectPulse, which plays the growth and fade whenever the object
 * is enabled. The star, ring and coin are named here but not added to the atlas, so
 * hud_art::AddHudSprites has to run as well; FillPrefabSetting calls it just before
 * RegisterEffectTemplates.
 */
#include "content/play2/EffectTemplates.h"

#include <string>

#include <glm/glm.hpp>

#include "content/panels/PanelShapes.h"
#include "content/play2/EffectPulse.h"
#include "content/scenes/HudArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/screen/SkillSizeAdapter.h"

namespace content {
namespace {

constexpr glm::vec4 kWarmWhite{1.0f, 0.96f, 0.74f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.24f, 1.0f};
constexpr glm::vec4 kSpark{1.0f, 0.62f, 0.2f, 0.9f};  // warm, so it shows on the pale ground

// A root of zero size, so the children's positions are measured from a single point.
engine::GameObject* Root(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* rect = go->AddComponent<engine::ui::RectTransform>();
  rect->SetSize({0.0f, 0.0f});
  return go;
}

// A small picture that pulses in; it is not a pointer target, so it never steals a press.
EffectPulse* Orb(engine::GameObject& parent, const std::string& name, float size, const glm::vec4& colour,
                 const char* sprite = "circle") {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->AddComponent<engine::ui::RectTransform>()->SetSize({size, size});
  panels::Atlas();  // the drawn circle, on first use
  auto* image = go->AddComponent<engine::ui::Image>(sprite);
  image->color = colour;
  image->raycastTarget = false;
  return go->AddComponent<EffectPulse>();
}

// Creation order is drawing order: flash, ring, then the stars on top.
engine::GameObject* BuildHit(engine::Transform* parent) {
  engine::GameObject* root = Root("Ef_HitPartic", parent);
  // The burst where the three met: a flash and a ring thrown wide, both gone in half a second.
  // Under the stars; they stay at the tray while the stars fly on (only the ef_UiHit_ children fly).
  EffectPulse* flash = Orb(*root, "burst_flash", 150.0f, kWarmWhite);
  flash->fromScale = 0.3f;
  flash->toScale = 1.3f;
  flash->seconds = 0.35f;
  flash->fromAlpha = 0.95f;
  flash->fadeTo = 0.0f;
  flash->ease = engine::Ease::OutQuad;
  EffectPulse* ring = Orb(*root, "burst_ring", 150.0f, kSpark, hud_art::kRing);
  // The ring grows from 60 to 360 units while the flash stops at 195, so the ring runs out past
  // it.
  ring->fromScale = 0.4f;
  ring->toScale = 2.4f;
  ring->seconds = 0.5f;
  ring->fadeTo = 0.0f;
  ring->ease = engine::Ease::OutQuad;
  const float sizes[] = {84.0f, 68.0f, 56.0f};
  for (int i = 0; i < 3; ++i) {
    // The stars keep the default equal alphas and so do not fade. They take 0.30, 0.35 and 0.40
    // seconds and pop in one after another, slightly past full size because of the default OutBack
    // ease.
    EffectPulse* pulse = Orb(*root, "ef_UiHit_" + std::to_string(i + 1), sizes[i], glm::vec4(1.0f), hud_art::kStar);
    pulse->fromScale = 0.2f;
    pulse->seconds = 0.3f + 0.05f * static_cast<float>(i);
  }
  root->AddComponent<SkillSizeAdapter>();
  return root;
}

// The flash fades away and the coin settles at 1.1 times its 96 units, staying opaque. The names
// share the "ef_UiHit_" prefix and numbering of the merge effect.
engine::GameObject* BuildGold(engine::Transform* parent) {
  engine::GameObject* root = Root("Ef_Gold_HitPartic", parent);
  EffectPulse* flash = Orb(*root, "ef_UiHit_1", 120.0f, kGold);
  flash->fromScale = 0.4f;
  flash->toScale = 1.6f;
  flash->seconds = 0.45f;
  flash->fromAlpha = 0.8f;
  flash->fadeTo = 0.0f;
  flash->ease = engine::Ease::OutQuad;
  EffectPulse* medal = Orb(*root, "ef_UiHit_2", 96.0f, glm::vec4(1.0f), hud_art::kCollect);
  medal->fromScale = 0.5f;
  medal->toScale = 1.1f;
  EffectPulse* glint = Orb(*root, "ef_UiHit_3", 36.0f, kWarmWhite);
  // The glint shrinks from about 50 units to nothing, so it vanishes without a fade.
  glint->fromScale = 1.4f;
  glint->toScale = 0.0f;
  glint->seconds = 0.5f;
  glint->ease = engine::Ease::InQuad;
  root->AddComponent<SkillSizeAdapter>();
  return root;
}

// A single object: the pulse sits on the root itself and scales it, taking the ring from 14.4 to
// 108 units.
engine::GameObject* BuildTouch(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("TouchEffct", parent);
  root->AddComponent<engine::ui::RectTransform>()->SetSize({72.0f, 72.0f});
  auto* image = root->AddComponent<engine::ui::Image>(hud_art::kRing);
  image->color = kSpark;
  // The spark appears under the player's finger and must not take the press from what lies
  // beneath.
  image->raycastTarget = false;
  auto* pulse = root->AddComponent<EffectPulse>();
  pulse->fromScale = 0.2f;
  pulse->toScale = 1.5f;
  pulse->seconds = 0.4f;
  // EffectPulse overwrites the image's alpha when enabled, so the tint's 0.9 has to be given again
  // here.
  pulse->fromAlpha = kSpark.a;
  pulse->fadeTo = 0.0f;
  pulse->ease = engine::Ease::OutQuad;
  return root;
}

// Registers the factory and returns the prefab as the registry holds it, so callers get the same
// object that a lookup by path gives.
const engine::Prefab* Register(const char* path, const char* name, engine::Prefab::Factory factory) {
  engine::Resources::Register(path, engine::Prefab(name, std::move(factory)));
  return engine::Resources::LoadPrefab(path);
}

}  // namespace

EffectTemplates RegisterEffectTemplates() {
  EffectTemplates t;
  t.hit = Register(EffectTemplates::kHitPath, "Ef_HitPartic", BuildHit);
  t.gold = Register(EffectTemplates::kGoldPath, "Ef_Gold_HitPartic", BuildGold);
  t.touch = Register(EffectTemplates::kTouchPath, "TouchEffct", BuildTouch);
  return t;
}

}  // namespace content
