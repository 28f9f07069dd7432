#include "game/core/screen/ButtonScaleAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void ButtonScaleAnimation::Awake() { startScale_ = transform().localScale(); }

void ButtonScaleAnimation::OnPointerDown(const engine::ui::PointerEventData&) {
  tween_.Kill();
  tween_ = engine::Tweens::Scale(transform(), startScale_ * scaleFactor, kDuration).SetEase(engine::Ease::OutBack);
}

void ButtonScaleAnimation::OnPointerUp(const engine::ui::PointerEventData&) {
  tween_.Kill();
  tween_ = engine::Tweens::Scale(transform(), startScale_, kDuration);
}

// A button hidden mid-bounce comes back at the scale the bounce was heading for.
void ButtonScaleAnimation::OnDisable() { tween_.Complete(); }
