/*
 * Scales the object's local position once, at Start: ratio 2.2222 gives factor 1.0, and 1.7778
 * gives about 0.65.
 */
#include "game/core/screen/SceneCameraSetting.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

float SceneCameraSetting::FactorFor(float ratio) { return ratio * 0.7874999f - 0.7499999f; }

void SceneCameraSetting::Start() {
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  transform().SetLocalPosition(transform().localPosition() * FactorFor(r));
}
