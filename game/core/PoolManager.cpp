/*
 * Recycles game objects through one queue per prefab name. Get takes from the front or builds a
 * new instance, and Release switches an instance off, parks it and by default puts it at the back.
 * The object's name links the two, so it must not be changed while the instance is in use.
 */
#include "game/core/PoolManager.h"

#include <stdexcept>

PoolManager& PoolManager::Instance() {
  // The mutex is not recursive: nothing that runs during creation may call Instance() again.
  std::lock_guard lock(creation_);
  if (PoolManager* live = instance_.get()) return *live;
  engine::GameObject* go = engine::GameObject::Create("PoolManager");
  engine::DontDestroyOnLoad(go);
  instance_ = go->AddComponent<PoolManager>();
  return *instance_.get();
}

engine::Transform& PoolManager::PoolParent() const {
  engine::Transform* parent = poolParent_.get();
  return parent ? *parent : transform();
}

engine::GameObject* PoolManager::Create(const engine::Prefab& prefab) {
  engine::GameObject* go = engine::Instantiate(prefab, &PoolParent());
  if (!go) return nullptr;
  go->SetName(prefab.name());
  if (go->transform().parent() != &PoolParent()) go->transform().SetParent(&PoolParent(), false);
  return go;
}

void PoolManager::InitializeObjectPool(const engine::Prefab& prefab) {
  if (objectIdDict.contains(prefab.name())) return;
  // Makes the empty queue first, because Release throws for a name without one.
  objectIdDict[prefab.name()];
  for (int i = 0; i < initialSize; ++i)
    if (engine::GameObject* go = Create(prefab)) Release(go, true);
}

engine::GameObject* PoolManager::Get(const engine::Prefab& prefab) {
  auto& list = objectIdDict[prefab.name()];
  while (!list.empty() && !list.front()) list.pop_front();
  // Only the front is looked at: an active front means a fresh instance.
  if (!list.empty() && !list.front()->activeSelf()) {
    // A reused instance still has its parked position and parent; the caller has to place it.
    engine::GameObject* go = list.front().get();
    list.pop_front();
    go->SetActive(true);
    return go;
  }
  engine::GameObject* go = Create(prefab);
  if (go) go->SetActive(true);
  return go;
}

void PoolManager::Release(engine::GameObject* instance, bool IsCanAdd) {
  if (!instance) return;
  auto it = objectIdDict.find(instance->name());
  if (it == objectIdDict.end()) throw std::runtime_error("no object pool for " + instance->name());
  instance->SetActive(false);
  instance->transform().SetParent(&PoolParent(), false);
  instance->transform().SetLocalPosition(kParkedPosition);
  if (IsCanAdd) it->second.push_back(instance);
}
