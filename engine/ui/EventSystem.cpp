/*
 * Turns mouse button 0 into pointer events on UI objects. On a press, OnInput raycasts, climbs
 * from the hit graphic to the nearest object with a handler and remembers it in press_. The
 * release goes to that same object wherever the pointer is by then, and a click follows only if
 * the element under the release leads back to it. The raycast queries keep no state;
 * PressBeganOverUI reads the instance in g_current.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

// The nearest object from `from` upwards with an enabled pointer handler.
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled() && dynamic_cast<ui::PointerHandler*>(c.get())) return &t->gameObject();
  return nullptr;
}

template <class F>
void Send(GameObject* target, F&& call) {
  if (!target) return;
  // Collected first: a handler may add, remove or destroy components while we go.
  std::vector<WeakRef<Component>> handlers;
  for (const auto& c : target->components())
    if (c->isActiveAndEnabled() && dynamic_cast<ui::PointerHandler*>(c.get())) handlers.emplace_back(c.get());
  // An earlier handler may have destroyed or disabled this one, so each is checked again just
  // before its call.
  for (const WeakRef<Component>& ref : handlers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<ui::PointerHandler*>(c));
}

}  // namespace

EventSystem::EventSystem() { g_current = this; }

EventSystem::~EventSystem() {
  // A system made later may have taken over as current, and must not be cleared by the older one.
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() { return g_current; }

UIRaycastHit EventSystem::Raycast(glm::vec2 screenPoint) {
  UIRaycastHit best;
  for (ui::Canvas* canvas : ui::Canvas::AllInDrawOrder()) {
    const glm::vec2 p = canvas->ScreenToCanvas(screenPoint);
    ui::WalkCanvas(*canvas, [&](const ui::CanvasVisit& v) {
      // This leaves only the current visit: children are still tested, so one that sticks out of
      // its parent's rect can be hit.
      if (!v.raycasts || !v.placement.rect().Contains(p)) return;
      for (const auto& c : v.object.components())
        if (auto* g = dynamic_cast<ui::Graphic*>(c.get()); g && g->enabled() && g->raycastTarget)
          best = {g, canvas, p};  // later in draw order is further in front
    });
  }
  return best;
}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) { return static_cast<bool>(Raycast(screenPoint)); }

bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::mousePosition()); }

bool EventSystem::PressBeganOverUI() { return g_current && g_current->pressOverUI_; }

void EventSystem::OnInput() {
  const glm::vec2 pos = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    const UIRaycastHit hit = Raycast(pos);
    // Set by the hit alone, so a graphic without any handler still counts as UI under the press.
    pressOverUI_ = static_cast<bool>(hit);
    pressPosition_ = pos;
    GameObject* target = hit ? HandlerObject(&hit.graphic->gameObject()) : nullptr;
    // Null when nothing handles the press, which also drops an older target; the release then
    // sends nothing.
    press_ = target;
    const ui::PointerEventData e{pos, pos, hit.canvas, target};
    Send(target, [&](ui::PointerHandler& h) { h.OnPointerDown(e); });
  }
  if (Input::GetMouseButtonUp(0)) {
    GameObject* target = press_.get();
    // Cleared before the events go out, so pressTarget() is already null inside OnPointerUp and
    // OnPointerClick.
    press_ = {};
    if (!target) return;
    const UIRaycastHit hit = Raycast(pos);
    const ui::PointerEventData e{pos, pressPosition_, hit.canvas, target};
    Send(target, [&](ui::PointerHandler& h) { h.OnPointerUp(e); });
    if (hit && HandlerObject(&hit.graphic->gameObject()) == target)
      Send(target, [&](ui::PointerHandler& h) { h.OnPointerClick(e); });
  }
}

}  // namespace engine
