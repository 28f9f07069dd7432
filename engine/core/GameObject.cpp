/*
 * Builds objects, passes active-state changes down the tree and takes components apart. Create
 * makes the object with its Transform and hands ownership to a scene; Attach then registers each
 * further component with the engine and wakes it. Destroy only marks and queues, and the engine
 * later calls DestroyComponentNow or the scene to do the work.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components die before the transform they may still look at.
  while (components_.size() > 1) components_.pop_back();
  // The Transform was attached first by Create, so it sits at index 0 and is the one left here.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Scene& scene = parent ? *parent->gameObject().scene() : Engine::Get().scenes().active();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->Attach(std::make_unique<Transform>());
  scene.Adopt(std::move(owned));
  scene.roots_.push_back(go->transform_);
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  // A Transform is never registered, so it takes no slot in the frame loop and gets no lifecycle
  // hooks.
  if (auto* t = dynamic_cast<Transform*>(c)) {
    transform_ = t;
    return;
  }
  // Must come before the refresh, which needs the slot to set the ticking bit and queuedStart_ to
  // avoid listing the component for Start twice. Awake and OnEnable may therefore run before
  // AddComponent returns.
  Engine::Get().Register(c);
  c->RefreshEnabledState();
}

void GameObject::DestroyComponentNow(Component* c) {
  if (c->live_) {
    // Cleared before the hook, so disabling the component from inside OnDisable does not deliver
    // it again.
    c->live_ = false;
    c->OnDisable();
  }
  // A component whose object was never active had no Awake and gets no OnDestroy either.
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  // The engine must drop its raw pointers before the erase below frees the component.
  Engine::Get().Unregister(c);
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent the flag changes but the effective state does not, so no hooks run.
  if (before != activeInHierarchy()) PropagateActiveChange();
}

void GameObject::PropagateActiveChange() {
  // Callbacks may add components or children; walk by index over what exists now.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c != transform_) c->RefreshEnabledState();
  }
  // Copied, because hooks may reparent or add children during the loop. A child that is itself
  // switched off stays inactive either way, so its branch is skipped.
  const std::vector<Transform*> kids = transform_->children();
  for (Transform* child : kids)
    if (child->gameObject().activeSelf_) child->gameObject().PropagateActiveChange();
}

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* child : transform_->children()) child->gameObject().SetLayerRecursively(layer);
}

void Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  // Makes repeated calls harmless and tells FlushDestroys to leave this object's separately queued
  // components to the object's own destruction.
  object->destroyPending_ = true;
  Engine::Get().destroyQueue_.push_back(object);
}

void Destroy(Component* component) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    spdlog::error("a Transform cannot be destroyed on its own; destroy '{}' instead", component->gameObject().name());
    return;
  }
  Engine::Get().componentDestroyQueue_.push_back(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Passing a child moves its whole tree, since the work is done on the root.
  Transform* root = object->transform().root();
  Scene& persistent = Engine::Get().scenes().persistent();
  GameObject& top = root->gameObject();
  if (top.scene() == &persistent) return;
  root->Detach();
  persistent.roots_.push_back(root);
  Scene::MoveTree(top, persistent);
}

}  // namespace engine
