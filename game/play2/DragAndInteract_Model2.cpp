/*
 * Turns pointer input into picks. While the button is held, Hover casts a ray from the main camera
 * and keeps the object it hits in selectedObject; on release, Release takes that selection, clears
 * it and performs the pick. The selection is shared between frames through a weak reference, and
 * Selected looks up its component again each time.
 */
#include "game/play2/DragAndInteract_Model2.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/play/GamePlayController.h"
#include "game/play/PickGate.h"
#include "game/play2/Emoji_Model_2.h"

void DragAndInteract_Model2::Awake() {
  if (instance_ && !instance_.Is(this)) {
    spdlog::warn("a second DragAndInteract_Model2 was created; it removes itself");
    engine::Destroy(this);
    return;
  }
  instance_ = this;
}

// A rejected duplicate is destroyed too; the check keeps it from clearing the reference to the
// first instance.
void DragAndInteract_Model2::OnDestroy() {
  if (instance_.Is(this)) instance_ = engine::WeakRef<DragAndInteract_Model2>{};
}

Emoji_Model_2* DragAndInteract_Model2::Selected() const {
  engine::Transform* t = selectedObject.get();
  return t ? t->gameObject().GetComponent<Emoji_Model_2>() : nullptr;
}

void DragAndInteract_Model2::Update() {
  if (!PointerMayPick(pressOverUI_)) return;
  if (engine::Input::GetMouseButton(0)) Hover();
  if (engine::Input::GetMouseButtonUp(0)) Release();
}

void DragAndInteract_Model2::Hover() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  // A ray that hits nothing keeps the selection, so releasing over empty space still picks the
  // last object.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit)) return;
  Emoji_Model_2* previous = Selected();
  const bool pickable = hit.collider && hit.collider->gameObject().CompareTag(kPickableTag);
  Emoji_Model_2* target =
      pickable && hit.transform ? hit.transform->gameObject().GetComponentInParent<Emoji_Model_2>() : nullptr;
  if (target) {
    if (previous && previous != target && previous->IsCanClick) previous->LayerOutLight();
    // Objects that cannot be clicked are selected as well, without a highlight; Release turns them
    // down.
    selectedObject = &target->transform();
    if (target->IsCanClick) target->LayerInLight();
    return;
  }
  // Something that is no object (a frame, a tutorial object not yet free) cancels the pick.
  if (previous) {
    if (previous->IsCanClick) previous->LayerOutLight();
    selectedObject = engine::WeakRef<engine::Transform>{};
  }
}

void DragAndInteract_Model2::Release() {
  Emoji_Model_2* chosen = Selected();
  selectedObject = engine::WeakRef<engine::Transform>{};
  if (!chosen || !chosen->IsCanClick) return;
  // The step rises before the pick, so an undo finds it under its own step.
  if (GamePlayController* controller = GamePlayController::instance.get()) controller->ControllerOfStep += 1;
  chosen->OnclickObj();
  AudioManager::Instance().PlaySound(MusicName::tap);
}
