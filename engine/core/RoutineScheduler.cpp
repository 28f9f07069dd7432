#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) DestroyChain(e.handle);
  for (Entry& e : incoming_) DestroyChain(e.handle);
}

void RoutineScheduler::DestroyChain(Routine::Handle top) {
  // Destroy from the innermost child outwards; each frame frees its own locals.
  std::vector<Routine::Handle> chain;
  for (Routine::Handle h = top; h;
       h = h.promise().wait == Routine::WaitKind::Child ? h.promise().child : Routine::Handle{})
    chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

bool RoutineScheduler::Resume(Routine::Handle top) {
  Routine::Handle h = top;
  while (h.promise().wait == Routine::WaitKind::Child) h = h.promise().child;
  for (;;) {
    h.promise().wait = Routine::WaitKind::None;
    h.resume();
    if (!h.done()) {
      // A newly awaited child starts at once, as the first part of a started routine does.
      if (h.promise().wait == Routine::WaitKind::Child) {
        h = h.promise().child;
        continue;
      }
      return false;
    }
    Routine::Handle parent = h.promise().parent;
    h.destroy();
    if (!parent) return true;
    parent.promise().child = {};
    h = parent;  // the parent continues after its co_await in the same frame
  }
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, double time, double realTime) {
  switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame: return true;
    case Routine::WaitKind::ScaledUntil: return time >= p.until - 1e-9;
    case Routine::WaitKind::RealUntil: return realTime >= p.until - 1e-9;
    case Routine::WaitKind::Predicate: return p.predicate && p.predicate();
    case Routine::WaitKind::Child: return false;
  }
  return false;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  RoutineId id = nextId_++;
  // The first part runs at once, up to its first wait.
  if (Resume(h)) return id;
  Entry e{id, owner->id(), owner, h};
  (ticking_ ? incoming_ : entries_).push_back(e);
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto* list : {&entries_, &incoming_})
    for (Entry& e : *list)
      if (e.id == id) e.cancelled = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto* list : {&entries_, &incoming_})
    for (Entry& e : *list)
      if (e.ownerPtr == owner && Object::IsAlive(e.owner)) e.cancelled = true;
}

void RoutineScheduler::Tick(double time, double realTime) {
  ticking_ = true;
  for (Entry& e : entries_) {
    if (e.cancelled || !Object::IsAlive(e.owner)) {
      e.cancelled = true;
      continue;
    }
    Routine::Handle inner = e.handle;
    while (inner.promise().wait == Routine::WaitKind::Child) inner = inner.promise().child;
    if (!Ready(inner.promise(), time, realTime)) continue;
    if (Resume(e.handle)) e.handle = {};
  }
  ticking_ = false;
  // Cancelled routines are destroyed only here, never while one of them is running.
  std::erase_if(entries_, [](Entry& e) {
    if (!e.handle) return true;
    if (e.cancelled) DestroyChain(e.handle);
    return e.cancelled;
  });
  for (Entry& e : incoming_) entries_.push_back(e);
  incoming_.clear();
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(
             std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; })) +
         incoming_.size();
}

}  // namespace engine
