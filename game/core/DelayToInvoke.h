#pragma once
#include <functional>

#include "engine/core/Routine.h"

// The one shape of every "do this a moment later" step: start the returned routine on the
// component that owns the step, and it is cancelled with that component.
//   StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { ... }, 2.5f));
class DelayToInvoke {
 public:
  // Waits `delaySeconds` of scaled game time, then calls `action` once.
  static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);
};
