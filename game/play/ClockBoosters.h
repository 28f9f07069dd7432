#pragma once
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Component;
class ParticleSystem;
}  // namespace engine
class LevelHud;

// The two boosters that work on the level clock, for either mode: the clock (+10 seconds, counted
// up on the clock over a second, then the countdown restarts from the new total) and the freeze
// (15 seconds without the countdown, its bar emptying, its snow falling). They act only on a
// LevelHud, found anew at each step, and run their steps as routines of the owning component.
class ClockBoosters {
 public:
  // What the clock booster does to the countdown while a freeze holds it (or has held it).
  enum class UnderFreeze {
    RestartAtFreezeEnd,  // the freeze's end restarts it with the new total
    LeaveForTheScene,    // once any freeze has run, the countdown is left alone for the scene
  };
  using HudLookup = LevelHud* (*)();

  ClockBoosters(engine::Component& owner, HudLookup hud, UnderFreeze rule) : owner_(owner), hud_(hud), rule_(rule) {}
  ClockBoosters(const ClockBoosters&) = delete;  // its routines belong to its owner
  ClockBoosters& operator=(const ClockBoosters&) = delete;

  void Clock();
  // `snow` (may be null) falls while the freeze runs.
  void Freeze(engine::ParticleSystem* snow);
  // A freeze is holding the countdown: whoever resumes play leaves the clock to its end.
  bool FreezeRunning() const { return freezeRunning_; }
  // The level is decided: the pending restart, the freeze's bar and end stop, and the snow.
  void LevelOver(engine::ParticleSystem* snow);

 private:
  engine::Routine FreezeBar();
  engine::Routine FreezeEnd(engine::ParticleSystem* snow);
  void Stop(engine::RoutineId& routine);

  engine::Component& owner_;
  HudLookup hud_;
  UnderFreeze rule_;
  engine::Tween countUp_;
  engine::RoutineId restart_ = 0, freezeBar_ = 0, freezeEnd_ = 0;
  bool freezeRunning_ = false;
  bool freezeHasRun_ = false;  // kept through a level's end: the scene remembers it
};
