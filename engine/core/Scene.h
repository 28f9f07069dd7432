#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
void DontDestroyOnLoad(GameObject* object);

// A scene holds the objects built for it and destroys them all when unloaded.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<Transform*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  friend void DontDestroyOnLoad(GameObject*);
  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void DestroyAll();
  void DestroyNow(GameObject* object);  // the object and everything below it
  // Moves ownership of `top` and everything below it into `to` (roots are the caller's job).
  static void MoveTree(GameObject& top, Scene& to);

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
};

// Loads scenes by name from registered builders. One scene is loaded at a time, beside the
// persistent scene that holds objects marked to survive loads.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using UnloadedListener = std::function<void(const Scene&)>;

  SceneManager();
  ~SceneManager();

  static void RegisterBuilder(const std::string& name, Builder builder);
  // Process-wide: long-lived registries (the event bus) subscribe once and stay subscribed.
  static void AddUnloadedListener(UnloadedListener listener);

  // Unloads the current scene (posting the unloaded notification) and builds `name`.
  // Inside a frame the load happens at the end of that frame.
  void LoadScene(const std::string& name);
  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }
  // Finds an active object by name in every loaded scene.
  GameObject* Find(const std::string& name) const;

 private:
  friend class Engine;
  void LoadNow(const std::string& name);
  void UnloadActive();

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
};

}  // namespace engine
