#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace content {

// Gives a small interface effect its life on the canvas: every time it is switched on (taken
// from the pool) it grows from `fromScale` to `toScale` and, when `fadeTo` differs from
// `fromAlpha`, fades its image from one to the other over the same time.
class EffectPulse : public engine::Component {
 public:
  float fromScale = 0.3f;
  float toScale = 1.0f;
  float seconds = 0.25f;
  float fromAlpha = 1.0f;
  float fadeTo = 1.0f;
  engine::Ease ease = engine::Ease::OutBack;

 protected:
  void OnEnable() override;
};

}  // namespace content
