/*
 * Finds the alpha and input switches that apply to an object by climbing from it through its
 * parents and combining the enabled groups on the way. With no group at all the answers are 1 and
 * true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) f(*g);
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  float a = 1.0f;
  // Two nested groups of 0.5 give 0.25.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

}  // namespace engine::ui
