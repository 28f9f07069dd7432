/*
 * Turns changes of a component's own flag and of its object's active state into lifecycle hooks.
 * SetEnabled and the attach and activation code in GameObject end in RefreshEnabledState, which
 * compares the wanted state with live_ and fires a hook only when they differ. The engine's
 * ticking bit is updated on the same transitions, so the frame loop need not look at the
 * hierarchy.
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

// An override must not call this base version: it would set the idle bit and end its own updates
// too.
void Component::Update() {
  if (Engine::Exists()) Engine::Get().MarkIdle(this, false);
}

void Component::LateUpdate() {
  if (Engine::Exists()) Engine::Get().MarkIdle(this, true);
}

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnabledState();
}

void Component::RefreshEnabledState() {
  if (destroyed_) return;
  // Awake depends on the object being active, not on enabled_, so a disabled component still gets
  // it. The flag is set first so that a nested refresh from Awake cannot run it twice.
  if (!awoken_ && gameObject_->activeInHierarchy()) {
    awoken_ = true;
    Awake();
  }
  const bool shouldBeLive = isActiveAndEnabled();
  if (shouldBeLive && !live_) {
    // Set before OnEnable, so a hook that disables its own component still gets the matching
    // OnDisable.
    live_ = true;
    if (Engine::Exists()) {
      Engine::Get().SetTicking(this, true);
      if (!started_ && !queuedStart_) {
        queuedStart_ = true;  // once: a pooled object may come and go many times before a frame
        Engine::Get().pendingStart_.push_back(this);
      }
    }
    OnEnable();
  } else if (!shouldBeLive && live_) {
    live_ = false;
    if (Engine::Exists()) Engine::Get().SetTicking(this, false);
    OnDisable();
    StopAllCoroutines();
  }
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!isActiveAndEnabled()) {
    spdlog::warn("routine not started: '{}' is inactive", gameObject_->name());
    return 0;
  }
  return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { Engine::Get().routines().Stop(id); }

void Component::StopAllCoroutines() { Engine::Get().routines().StopAll(this); }

}  // namespace engine
