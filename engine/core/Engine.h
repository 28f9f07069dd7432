#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class TweenManager;
class RoutineScheduler;

// A platform piece plugged into the frame loop (input, physics, stored settings, renderer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnFrameEnd() {}  // after deferred destroys: stored settings flush here
  virtual void OnRender() {}
  virtual void OnQuit() {}
};

// Owns the scenes, clocks, routines and tweens of one run, and runs the frame loop.
// One engine exists at a time; game code reaches it through the static accessors.
class Engine {
 public:
  static constexpr float kMaxFrameDelta = 0.05f;  // a stall never becomes a catch-up spiral
  static constexpr int kMaxFixedSteps = 4;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static bool Exists();

  // One frame: input, Update, routines, tweens, fixed steps, LateUpdate, destroys, flush, render.
  void Tick(float realDeltaSeconds);
  // Steps whole frames of `dt` until `seconds` of real time have passed.
  void Advance(double seconds, float dt = 1.0f / 60.0f);

  // Systems are not owned; they must outlive the engine or be removed.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  void Quit();  // tells the systems, flushes, and marks the run as finished
  bool quitRequested() const { return quitRequested_; }
  bool inFrame() const { return inFrame_; }

  TimeState& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenManager& tweens() { return *tweens_; }

  // Destroys what was marked for destruction now (the loop does this at the end of a frame).
  void FlushDestroys();

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  void Register(Component* component);
  void Unregister(Component* component);
  void SetTicking(Component* component, bool ticking);
  bool OwnsSlot(const Component* component) const;
  void CloseHoles();  // drops the holes Unregister left, keeping the order
  void RunStarts();

  TimeState time_;
  double fixedResidual_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<EngineSystem*> systems_;
  // One bit per slot of behaviours_.
  struct SlotBits {
    std::vector<std::uint64_t> words;
    void Set(std::size_t slot, bool on);
    bool Get(std::size_t slot) const { return (words[slot / 64] >> (slot % 64)) & 1; }
  };
  // Every registered component in registration order (holes are nulls until the frame ends),
  // and beside it whether it is live, and whether its Update or LateUpdate turned out to be the
  // empty default: the frame loop walks the bits, 64 slots at a time, so thousands of parked
  // pool objects and live ones with nothing to do each frame cost next to nothing.
  std::vector<Component*> behaviours_;
  SlotBits ticking_, idleUpdate_, idleLateUpdate_;
  // The first live slot at or after `from` whose hook is not known to be idle, or `end`.
  std::size_t NextTicking(std::size_t from, std::size_t end, const SlotBits& idle) const;
  void MarkIdle(const Component* component, bool late);
  bool holes_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<WeakRef<GameObject>> destroyQueue_;
  std::vector<WeakRef<Component>> componentDestroyQueue_;
};

}  // namespace engine
