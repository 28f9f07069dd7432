/*
 * Looks up the graphic's rectangle component on its own object at each call, without caching it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

}  // namespace engine::ui
