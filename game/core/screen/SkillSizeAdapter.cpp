/*
 * Rescales an element from the scale Awake saved; with the default design size, a 1080 x 2400
 * screen gives 0.5625 / 0.45 = 1.25.
 */
#include "game/core/screen/SkillSizeAdapter.h"

#include "engine/core/Transform.h"
#include "engine/input/Screen.h"

void SkillSizeAdapter::Awake() { baseScale_ = transform().localScale(); }

void SkillSizeAdapter::Appsize() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0 || newsize.y <= 0) return;
  const float factor = (newsize.x / newsize.y) / (w / h);
  transform().SetLocalScale(baseScale_ * factor);
}
