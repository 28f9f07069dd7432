#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Resumes the routines of every component once per frame when their wait is over.
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void Tick(double time, double realTime);
  std::size_t count() const;

 private:
  struct Entry {
    RoutineId id;
    ObjectId owner;
    const Component* ownerPtr;
    Routine::Handle handle;
    bool cancelled = false;
  };
  // Runs the innermost awaited routine; returns true when the whole chain has ended.
  static bool Resume(Routine::Handle top);
  static bool Ready(const Routine::promise_type& p, double time, double realTime);
  static void DestroyChain(Routine::Handle top);

  std::vector<Entry> entries_;
  std::vector<Entry> incoming_;  // started while a tick runs
  RoutineId nextId_ = 1;
  bool ticking_ = false;
};

}  // namespace engine
