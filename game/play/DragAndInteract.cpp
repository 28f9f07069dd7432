/*
 * Turns a held pointer into a pick. Each frame that PointerMayPick() allows it, Hover() casts a
 * ray and moves the highlight to the object it meets, and Release() clicks whatever was selected
 * last. The selection is a weak reference to the object's transform, so Selected() has to be
 * checked for null at each use.
 */
#include "game/play/DragAndInteract.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/MusicName.h"
#include "game/play/Emoji.h"
#include "game/play/PickGate.h"

void DragAndInteract::Awake() {
  // A second instance leaves before it registers the listener, so the first stays the only one
  // that Instance() returns.
  if (instance_ && !instance_.Is(this)) {
    spdlog::warn("a second DragAndInteract was created; it removes itself");
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  // A new level starts with nothing under the finger.
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) { Clear(); });
}

void DragAndInteract::OnDestroy() {
  if (instance_.Is(this)) instance_ = engine::WeakRef<DragAndInteract>{};
}

Emoji* DragAndInteract::Selected() const {
  engine::Transform* t = selectedObject.get();
  return t ? t->gameObject().GetComponent<Emoji>() : nullptr;
}

void DragAndInteract::Clear() {
  // An object already picked may be flying to the tray, and LayerOutLight() would kill the tweens
  // on its transform; hence the IsCanClick test.
  if (Emoji* previous = Selected(); previous && previous->IsCanClick) previous->LayerOutLight();
  selectedObject = engine::WeakRef<engine::Transform>{};
}

void DragAndInteract::Update() {
  if (!PointerMayPick(pressOverUI_)) return;
  if (engine::Input::GetMouseButton(0)) Hover();
  if (engine::Input::GetMouseButtonUp(0)) Release();
}

void DragAndInteract::Hover() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  // A ray that meets nothing leaves the selection as it was, so a release there still picks the
  // last object. Only a hit on something that is not pickable clears it.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit)) return;
  Emoji* previous = Selected();
  Emoji* target = hit.transform && hit.transform->gameObject().CompareTag(Emoji::kPickableTag)
                      ? hit.transform->gameObject().GetComponent<Emoji>()
                      : nullptr;
  if (target) {
    if (previous && previous != target && previous->IsCanClick) previous->LayerOutLight();
    selectedObject = &target->transform();
    // Called on every frame of the hold; LayerInLight() returns at once when the object is already
    // lit.
    if (target->IsCanClick) target->LayerInLight();
    return;
  }
  Clear();
}

void DragAndInteract::Release() {
  Emoji* chosen = Selected();
  // Emptied before the click, so the picked object is no longer selected while OnclickObj() runs.
  selectedObject = engine::WeakRef<engine::Transform>{};
  if (!chosen || !chosen->IsCanClick) return;
  chosen->OnclickObj();
  AudioManager::Instance().PlaySound(MusicName::tap);
}
