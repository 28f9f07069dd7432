#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Emoji;

// Touch picking of the heap mode: while the pointer is held, the pickable object under it is
// highlighted, following the finger; releasing picks the one highlighted last. A press that
// began over the interface never reaches the heap. It also holds the walls of the play area;
// they sit on the ignore-raycast layer, so they never block a pick.
class DragAndInteract : public engine::Component {
 public:
  static DragAndInteract* Instance() { return instance_.get(); }

  engine::WeakRef<engine::Transform> selectedObject;
  engine::GameObject* Wall_L = nullptr;
  engine::GameObject* Wall_R = nullptr;
  engine::GameObject* Wall_B = nullptr;
  engine::GameObject* Wall_T = nullptr;

  Emoji* Selected() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Hover();
  void Release();
  void Clear();
  bool pressOverUI_ = false;
  static inline engine::WeakRef<DragAndInteract> instance_;
};
