#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class GlyphBatch;
class UIMesh;

// Something the canvas draws inside its RectTransform: images and texts.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Whether the pointer can hit this element (a hit stops the press from reaching the scene).
  bool raycastTarget = true;
  // Extra multiplier owned by whoever styles the element (a button's pressed look), so the
  // element's own colour is never overwritten.
  glm::vec4 tint{1.0f};

  RectTransform* rectTransform() const;
  void SetAlpha(float a) { color.a = a; }

  // Adds the triangles of this element at `where`; `alpha` is the product of its groups.
  virtual void Populate(UIMesh& mesh, const RectTransform::Placement& where, float alpha) = 0;
  // Before Populate: the glyphs it will draw that may not be baked yet.
  virtual void GatherGlyphs(const RectTransform::Placement& /*where*/, float /*alpha*/, GlyphBatch& /*batch*/) {}

 protected:
  glm::vec4 FinalColor(float alpha) const { return color * tint * glm::vec4(1, 1, 1, alpha); }
};

}  // namespace engine::ui
