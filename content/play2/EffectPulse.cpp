/*
 * Restarts an object's grow-and-fade tween each time it is enabled.
 */
#include "content/play2/EffectPulse.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"

namespace content {

void EffectPulse::OnEnable() {
  // A pooled object can return before its last tween has ended; the old tween would fight the new
  // one over the scale.
  engine::Tweens::Kill(&transform());
  transform().SetLocalScale(glm::vec3(fromScale));
  engine::Tweens::Scale(transform(), toScale, seconds).SetEase(ease);
  // An object without a graphic still grows; the fade is skipped.
  if (auto* graphic = gameObject().GetComponent<engine::ui::Graphic>()) {
    engine::Tweens::Kill(graphic);
    graphic->SetAlpha(fromAlpha);
    if (fadeTo != fromAlpha) engine::ui::UITweens::Fade(*graphic, fadeTo, seconds);
  }
}

}  // namespace content
