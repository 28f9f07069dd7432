#pragma once
#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI properties, each tied to the component it animates (Tweens::Kill(&component)
// finds them, and they die with it).
class UITweens {
 public:
  static Tween Fade(CanvasGroup& group, float to, float duration);
  static Tween Fade(Graphic& graphic, float to, float duration);  // colour alpha of images and texts
  static Tween Color(Graphic& graphic, const glm::vec4& to, float duration);
  static Tween FillAmount(Image& image, float to, float duration);
  static Tween AnchorPos(RectTransform& rect, const glm::vec2& to, float duration);
  static Tween AnchorPosX(RectTransform& rect, float to, float duration);
  static Tween AnchorPosY(RectTransform& rect, float to, float duration);
  static Tween Size(RectTransform& rect, const glm::vec2& to, float duration);
};

}  // namespace engine::ui
