/*
 * Maps time to eased progress; the curves run from 0 at t = 0 to 1 at t = 1.
 */
#include "engine/tween/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Both halves meet: t = 0.5 gives 0.5 either way.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
  }
  return t;
}

}  // namespace engine
