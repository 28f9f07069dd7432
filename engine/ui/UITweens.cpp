/*
 * Builds tweens from a getter, a setter, a target and a duration. The lambdas hold the component
 * by reference, so it must outlive the tween; its address goes along as the last argument to tie
 * the two together. Values are read and written on the component itself, so two tweens on the same
 * property would overwrite each other.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Tween UITweens::Fade(CanvasGroup& g, float to, float duration) {
  return Tweens::To<float>([&g] { return g.alpha; }, [&g](const float& a) { g.alpha = a; }, to, duration, &g);
}

Tween UITweens::Fade(Graphic& g, float to, float duration) {
  return Tweens::To<float>([&g] { return g.color.a; }, [&g](const float& a) { g.color.a = a; }, to, duration, &g);
}

Tween UITweens::Color(Graphic& g, const glm::vec4& to, float duration) {
  // Writes alpha as well, so it clashes with a Fade running on the same graphic.
  return Tweens::To<glm::vec4>([&g] { return g.color; }, [&g](const glm::vec4& c) { g.color = c; }, to, duration, &g);
}

Tween UITweens::FillAmount(Image& img, float to, float duration) {
  // Goes through the setter rather than writing the field, unlike the other tweens here.
  return Tweens::To<float>([&img] { return img.fillAmount; }, [&img](const float& f) { img.SetFillAmount(f); }, to,
                           duration, &img);
}

Tween UITweens::AnchorPos(RectTransform& r, const glm::vec2& to, float duration) {
  return Tweens::To<glm::vec2>([&r] { return r.anchoredPosition; },
                               [&r](const glm::vec2& p) { r.anchoredPosition = p; }, to, duration, &r);
}

Tween UITweens::AnchorPosX(RectTransform& r, float to, float duration) {
  // Touches x alone, so it can run beside AnchorPosY on the same rectangle, but not beside
  // AnchorPos.
  return Tweens::To<float>([&r] { return r.anchoredPosition.x; }, [&r](const float& x) { r.anchoredPosition.x = x; },
                           to, duration, &r);
}

Tween UITweens::AnchorPosY(RectTransform& r, float to, float duration) {
  return Tweens::To<float>([&r] { return r.anchoredPosition.y; }, [&r](const float& y) { r.anchoredPosition.y = y; },
                           to, duration, &r);
}

Tween UITweens::Size(RectTransform& r, const glm::vec2& to, float duration) {
  return Tweens::To<glm::vec2>([&r] { return r.sizeDelta; }, [&r](const glm::vec2& s) { r.sizeDelta = s; }, to,
                               duration, &r);
}

}  // namespace engine::ui
