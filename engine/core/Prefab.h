#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// An object template: a named factory that builds a fresh object tree under `parent`.
class Prefab {
 public:
  using Factory = std::function<GameObject*(Transform* parent)>;
  Prefab() = default;
  Prefab(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  bool valid() const { return static_cast<bool>(factory_); }
  GameObject* Build(Transform* parent) const { return factory_ ? factory_(parent) : nullptr; }

 private:
  std::string name_;
  Factory factory_;
};

// Builds an instance named after the template.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Templates shipped with the game, looked up by resource path ("Prefabs/Emoji/1001").
class Resources {
 public:
  static void Register(const std::string& path, Prefab prefab);
  // nullptr (and a log line) when nothing is registered under `path`.
  static const Prefab* LoadPrefab(const std::string& path);
  static void Clear();
};

}  // namespace engine
