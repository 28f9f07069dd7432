#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

// Keeps discarded instances parked and inactive, keyed by template name, and hands them out
// again instead of building new ones.
class PoolManager : public engine::Component {
 public:
  static inline const glm::vec3 kParkedPosition{10000.0f, 10000.0f, 10000.0f};

  // Made on first use, on an object that survives scene loads.
  static PoolManager& Instance();

  int initialSize = 5;
  // Instances offered for reuse, in the order they were added. Entries whose object was
  // destroyed (a scene unload took the pool parent) are skipped and dropped.
  std::map<std::string, std::deque<engine::WeakRef<engine::GameObject>>> objectIdDict;

  // Parked instances hang here: the level controller's pool parent, or this object.
  void SetPoolParent(engine::Transform* parent) { poolParent_ = parent; }
  engine::Transform& PoolParent() const;

  void InitializeObjectPool(const engine::Prefab& prefab);
  engine::GameObject* Get(const engine::Prefab& prefab);
  // Throws when the instance's name has no pool; nothing is parked then.
  void Release(engine::GameObject* instance, bool IsCanAdd = true);

 private:
  engine::GameObject* Create(const engine::Prefab& prefab);

  engine::WeakRef<engine::Transform> poolParent_;
  static inline engine::WeakRef<PoolManager> instance_;
  static inline std::mutex creation_;
};
