#pragma once
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine::ui {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin per method: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
// Radial360 0 bottom / 1 right / 2 top / 3 left.

// A sprite from the atlas (or a plain colour without one) drawn in its rectangle: stretched,
// nine-sliced so rounded corners keep their size, or filled part way like a progress bar
// (a sliced sprite then keeps its rounded ends; a plain one is cut).
class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Larger values draw the slice borders smaller (rounder look on small elements).
  float pixelsPerUnitMultiplier = 1.0f;

  Image() = default;
  explicit Image(std::string_view spriteName) { SetSprite(spriteName); }

  const Sprite* sprite() const { return sprite_; }
  // Looks the name up in the atlas; false (and a log line) when it has no such picture.
  bool SetSprite(std::string_view name);
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  void SetFillAmount(float amount);
  // Sizes the element to the sprite's own pixels (without its shadow room).
  void SetNativeSize();

  void Populate(UIMesh& mesh, const RectTransform::Placement& where, float alpha) override;

 private:
  void AddSimple(UIMesh& mesh, const Rect& r, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c) const;
  void AddSliced(UIMesh& mesh, const Rect& r, glm::vec2 scale, glm::vec4 c) const;
  void AddFilled(UIMesh& mesh, const Rect& r, glm::vec2 sliceScale, glm::vec4 c) const;
  void AddRadial(UIMesh& mesh, const Rect& r, glm::vec4 c) const;
  glm::vec2 UV(glm::vec2 frac) const;

  const Sprite* sprite_ = nullptr;
};

}  // namespace engine::ui
