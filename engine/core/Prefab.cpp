/*
 * Keeps templates by path in one program-wide map and names each built object after its template.
 */
#include "engine/core/Prefab.h"

#include <map>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
std::map<std::string, Prefab>& registry() {
  static std::map<std::string, Prefab> r;
  return r;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  GameObject* go = prefab.Build(parent);
  if (go) go->SetName(prefab.name());
  return go;
}

void Resources::Register(const std::string& path, Prefab prefab) { registry()[path] = std::move(prefab); }

const Prefab* Resources::LoadPrefab(const std::string& path) {
  auto it = registry().find(path);
  if (it == registry().end()) {
    spdlog::warn("no template at '{}'", path);
    return nullptr;
  }
  // Map entries do not move, so the pointer survives later registrations and ends with Clear.
  // Registering the same path again replaces the template it points to.
  return &it->second;
}

void Resources::Clear() { registry().clear(); }

}  // namespace engine
