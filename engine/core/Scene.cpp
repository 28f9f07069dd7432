/*
 * Owns game objects per scene, tears them down in a fixed order and swaps the active scene by
 * name. Each object records its scene and its slot in that scene's list, so ownership can move
 * without a search. A load empties the old scene, tells the listeners, then runs the registered
 * builder on a fresh scene. Builders and listeners are process-wide; the scenes belong to a
 * SceneManager.
 */
#include "engine/core/Scene.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

std::map<std::string, SceneManager::Builder>& builders() {
  static std::map<std::string, SceneManager::Builder> b;
  return b;
}

std::vector<SceneManager::UnloadedListener>& unloadedListeners() {
  static std::vector<SceneManager::UnloadedListener> l;
  return l;
}

void CollectTree(GameObject& top, std::vector<GameObject*>& out) {
  out.push_back(&top);
  for (Transform* c : top.transform().children()) CollectTree(c->gameObject(), out);
}

}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

void Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

// Removes in constant time by moving the last object into the gap: taking slot 1 of 4 puts the
// object from slot 3 there. The order of objects_ is therefore not stable, and the moved object's
// slot must be updated with it.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  const std::size_t slot = object->sceneSlot_;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->sceneSlot_ = slot;
  }
  objects_.pop_back();
  owned->scene_ = nullptr;
  return owned;
}

void Scene::MoveTree(GameObject& top, Scene& to) {
  std::vector<GameObject*> tree;
  CollectTree(top, tree);
  for (GameObject* go : tree) to.Adopt(go->scene_->Release(go));
}

void Scene::DestroyNow(GameObject* object) {
  std::vector<GameObject*> tree;
  CollectTree(*object, tree);
  // Every component hears OnDisable, then OnDestroy, while the hierarchy is still whole.
  for (GameObject* go : tree) {
    go->destroyPending_ = true;
    for (auto& c : go->components_)
      if (c.get() != go->transform_ && c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
  }
  for (GameObject* go : tree)
    for (auto& c : go->components_)
      if (c.get() != go->transform_ && c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  // Must come before Release clears scene_, since a root finds its list through its scene. It also
  // shrinks roots_, which lets the loop in DestroyAll end.
  object->transform_->Detach();
  Engine& engine = Engine::Get();
  // The tree lists parents before children, so walking it backwards frees children first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* go = *it;
    for (auto& c : go->components_) engine.Unregister(c.get());
    Release(go);  // the returned owner frees it here
  }
}

void Scene::DestroyAll() {
  while (!roots_.empty()) DestroyNow(&roots_.back()->gameObject());
  // Objects parented across scenes are already gone; anything left has no root here.
  while (!objects_.empty()) DestroyNow(objects_.back().get());
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  // Default member destruction would free persistent_ first. This order keeps persistent objects
  // in existence while the active scene's components hear OnDestroy.
  active_.reset();
  persistent_.reset();
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }

void SceneManager::AddUnloadedListener(UnloadedListener listener) {
  unloadedListeners().push_back(std::move(listener));
}

void SceneManager::LoadScene(const std::string& name) {
  if (Engine::Get().inFrame()) {
    // Only one request is kept: a second call in the same frame replaces the first.
    pendingLoad_ = name;
    return;
  }
  LoadNow(name);
}

void SceneManager::UnloadActive() {
  auto old = std::move(active_);
  // A placeholder scene stands in while the old one is torn down, so active() stays valid in
  // OnDestroy. Listeners then get the old scene already emptied, with its name still readable.
  active_ = std::make_unique<Scene>("Loading");
  old->DestroyAll();
  for (const auto& listener : unloadedListeners()) listener(*old);
}

void SceneManager::LoadNow(const std::string& name) {
  UnloadActive();
  active_ = std::make_unique<Scene>(name);
  auto it = builders().find(name);
  // The old scene is gone by now, so an unknown name leaves an empty scene of that name active.
  if (it == builders().end()) {
    spdlog::error("no scene named '{}'", name);
    return;
  }
  it->second(*active_);
}

GameObject* SceneManager::Find(const std::string& name) const {
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (const auto& go : scene->objects_)
      if (go->name() == name && go->activeInHierarchy()) return go.get();
  return nullptr;
}

}  // namespace engine
