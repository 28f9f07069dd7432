#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a GameObject. The engine calls the lifecycle hooks:
// Awake once when the object first becomes active, OnEnable/OnDisable as the effective
// active state changes, Start before the first Update, Update and LateUpdate every frame
// while active and enabled, OnDestroy once when destroyed.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines run until they finish or are cancelled: StopCoroutine, StopAllCoroutines,
  // disabling this component or its object, or destroying it.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults tell the engine, on their first call, to stop calling them.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  void RefreshEnabledState();  // delivers OnEnable/OnDisable when the effective state changed
  // The frame loop's per-component test: the cached state, not a walk up the hierarchy.
  bool Ticking() const { return live_ && !destroyed_; }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool queuedStart_ = false;                         // listed in the engine's start list
  std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the engine's component list
};

}  // namespace engine
