/*
 * Opens and closes panels with fades and scaling. OnShow activates the object, refreshes it and
 * animates it in; an animated OnHide leaves the object active until a tween's completion calls
 * Deactivate. Which animation runs depends on the parts present: box and group scale and fade, a
 * group alone only fades, and without a group the change is immediate.
 */
#include "game/core/UIBase.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"

using engine::Ease;
using engine::Tweens;
using engine::ui::UITweens;

void UIBase::KillTweens() {
  // A show that interrupts a hide must not be undone by the hide's completion, and back.
  if (engine::Transform* box = bgform.get()) Tweens::Kill(box);
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) Tweens::Kill(group);
  for (const auto& ref : objs3D)
    if (engine::GameObject* go = ref.get())
      if (auto* mesh = go->GetComponent<engine::MeshRenderer>()) Tweens::Kill(mesh);
}

void UIBase::Deactivate() {
  gameObject().SetActive(false);
  // First among the siblings, the opposite end from where OnShow puts a panel.
  transform().SetAsFirstSibling();
}

void UIBase::Fade3D(float alpha, float seconds) {
  // The target is white, so a fade also drives a tinted material to white.
  const glm::vec4 to(1.0f, 1.0f, 1.0f, alpha);
  for (const auto& ref : objs3D) {
    engine::GameObject* go = ref.get();
    auto* mesh = go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!mesh) continue;
    if (seconds <= 0) {
      mesh->material.color = to;
      continue;
    }
    // The mesh is also passed as the tween's target, which lets KillTweens find it.
    Tweens::To<glm::vec4>([mesh] { return mesh->material.color; },
                          [mesh](const glm::vec4& c) { mesh->material.color = c; }, to, seconds, mesh);
  }
}

void UIBase::OnShow(bool animation) {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  RefreshUI();
  // Has to come before the start values below, or a running tween would go on overwriting them.
  KillTweens();
  engine::Transform* box = bgform.get();
  engine::ui::CanvasGroup* group = canvasGroup.get();
  if (box && group && animation) {
    AudioManager::Instance().PlaySound(MusicName::popIn);
    group->alpha = 0;
    UITweens::Fade(*group, 1, kShowFade);
    box->SetLocalScale(glm::vec3(0.5f));
    Tweens::Scale(*box, 1.0f, kShowScale).SetEase(Ease::OutBack);
    Fade3D(1, kShowFade);
  } else if (group && animation) {
    group->alpha = 0;
    UITweens::Fade(*group, 1, kQuickFade);
    Fade3D(1, kQuickFade);
  } else {
    if (box) box->SetLocalScale(glm::vec3(1.0f));
    if (group) group->alpha = 1;
    Fade3D(1, 0);
  }
}

void UIBase::OnHide(bool animation) {
  KillTweens();
  engine::Transform* box = bgform.get();
  engine::ui::CanvasGroup* group = canvasGroup.get();
  // Without a group or animation no tween would call Deactivate, so it is called here.
  if (!group || !animation) {
    Deactivate();
    return;
  }
  for (const auto& ref : objs3D)
    if (engine::GameObject* go = ref.get())
      if (auto* particles = go->GetComponent<engine::ParticleSystem>()) {
        particles->Stop();
        particles->Clear();
      }
  if (box) {
    AudioManager::Instance().PlaySound(MusicName::popOut);
    UITweens::Fade(*group, 0, kHideTime);
    // Deactivate hangs on the scale tween of the box; a show during the hide kills that tween, and
    // the panel stays active.
    Tweens::Scale(*box, 0.3f, kHideTime).SetEase(Ease::InBack).OnComplete([this] { Deactivate(); });
    Fade3D(0, kShowFade);
  } else {
    UITweens::Fade(*group, 0, kQuickFade).OnComplete([this] { Deactivate(); });
    Fade3D(0, kQuickFade);
  }
}

void UIBase::OnPause() {
  // Input is cut off but the alpha is left alone, so the panel stays as visible as it was.
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
    group->blocksRaycasts = false;
    group->interactable = false;
  }
}

void UIBase::OnResume() {
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
    group->blocksRaycasts = true;
    group->interactable = true;
  }
}
