#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named node of a scene: a Transform, components, a tag, a render layer and an active flag.
// Created with GameObject::Create or Instantiate; removed with Destroy (at the end of the frame).
class GameObject final : public Object {
 public:
  // Creates an active object under `parent`, or at the root of the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and everything below it.
  void SetLayerRecursively(int layer);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      Component& component = *c;
      if (component.destroyed_) continue;
      // Nothing derives from a final type: the exact type is the same test as a cast, and cheap.
      // Every component type is linked into this one program, so each has one type_info, and
      // its address is the test (the standard comparison falls back to comparing names).
      if constexpr (std::is_final_v<T>) {
        if (&typeid(component) == &typeid(T)) return static_cast<T*>(&component);
      } else if (auto* t = dynamic_cast<T*>(&component)) {
        return t;
      }
    }
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* found = t->gameObject().template GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend void Destroy(GameObject*);
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void DestroyComponentNow(Component* component);
  void PropagateActiveChange();  // runs Awake/OnEnable/OnDisable below this object
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject().template CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  std::size_t sceneSlot_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Deferred to the end of the frame; children go with their parent.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object (and its children) into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
