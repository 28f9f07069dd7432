#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Emoji_Model_2;

// Touch picking of the stacked-frame mode: while the pointer is held, the object under it is
// highlighted; releasing picks the one highlighted last. A press that began over the interface
// never reaches the scene. Runs only while taps on objects are allowed.
class DragAndInteract_Model2 : public engine::Component {
 public:
  static constexpr const char* kPickableTag = "Emoji";

  static DragAndInteract_Model2* Instance() { return instance_.get(); }

  bool isDragging = false;
  engine::WeakRef<engine::Transform> selectedObject;
  engine::GameObject* girdobj = nullptr;

  Emoji_Model_2* Selected() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Hover();
  void Release();
  bool pressOverUI_ = false;
  static inline engine::WeakRef<DragAndInteract_Model2> instance_;
};
