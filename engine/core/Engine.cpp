/*
 * Drives the frame loop and keeps the list of components it walks. Register gives a component its
 * slot, its ticking bit follows its live state, and it waits in pendingStart_ until RunStarts has
 * called Start; only then does Tick update it. Slot numbers hold still during the walks:
 * Unregister leaves a null, and CloseHoles packs the list afterwards. Hooks may ask for
 * destruction or a scene load at any point, since both requests are held until late in Tick.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() {
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  routines_ = std::make_unique<RoutineScheduler>();
  tweens_ = std::make_unique<TweenManager>();
  scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
  // Components' OnDestroy may still stop routines or tweens, so scenes go first.
  scenes_.reset();
  tweens_.reset();
  routines_.reset();
  // Cleared last, because component hooks that run while the scenes go down still reach the engine
  // through Get.
  g_current = nullptr;
}

Engine& Engine::Get() {
  assert(g_current && "no Engine");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Register(Component* component) {
  component->slot_ = behaviours_.size();
  behaviours_.push_back(component);
  // Slots 0, 64, 128 and so on open a new word in all three bit sets, which keeps them as long as
  // the list needs.
  if (component->slot_ % 64 == 0)
    for (SlotBits* b : {&ticking_, &idleUpdate_, &idleLateUpdate_}) b->words.push_back(0);
  component->queuedStart_ = true;
  pendingStart_.push_back(component);
}

// Entries are nulled, not erased, in both lists: a hook may get here while Tick or RunStarts is
// walking them by index, and erasing would shift the rest.
void Engine::Unregister(Component* component) {
  if (OwnsSlot(component)) {
    behaviours_[component->slot_] = nullptr;
    ticking_.Set(component->slot_, false);
    holes_ = true;
  }
  if (component->queuedStart_)
    std::replace(pendingStart_.begin(), pendingStart_.end(), component, static_cast<Component*>(nullptr));
}

void Engine::SetTicking(Component* component, bool ticking) {
  if (OwnsSlot(component)) ticking_.Set(component->slot_, ticking);
}

void Engine::MarkIdle(const Component* component, bool late) {
  if (OwnsSlot(component)) (late ? idleLateUpdate_ : idleUpdate_).Set(component->slot_, true);
}

void Engine::SlotBits::Set(std::size_t slot, bool on) {
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (on)
    words[slot / 64] |= bit;
  else
    words[slot / 64] &= ~bit;
}

// Works a word at a time. With from 70 and end 130 it begins in word 1 with the low 6 bits masked
// off; if nothing is left there and slot 128 is live, word 2 gives 2 * 64 + 0 = 128.
std::size_t Engine::NextTicking(std::size_t from, std::size_t end, const SlotBits& idle) const {
  if (from >= end) return end;
  const std::size_t count = (end + 63) / 64;
  std::size_t w = from / 64;
  std::uint64_t bits = ticking_.words[w] & ~idle.words[w] & (~std::uint64_t{0} << (from % 64));
  while (!bits) {
    if (++w >= count) return end;
    bits = ticking_.words[w] & ~idle.words[w];
  }
  // The last word can hold bits past `end`, set by components registered during the walk; the
  // clamp keeps them out.
  return std::min(end, w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

// An unregistered component has the largest possible slot_ and fails the range test; the pointer
// comparison rejects one whose slot has been nulled.
bool Engine::OwnsSlot(const Component* component) const {
  return component->slot_ < behaviours_.size() && behaviours_[component->slot_] == component;
}

void Engine::CloseHoles() {
  if (!holes_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    // out <= i: each bit moves down into a slot already read.
    for (SlotBits* b : {&ticking_, &idleUpdate_, &idleLateUpdate_}) b->Set(out, b->Get(i));
    behaviours_[out] = behaviours_[i];
    behaviours_[out]->slot_ = out;
    ++out;
  }
  behaviours_.resize(out);
  for (SlotBits* b : {&ticking_, &idleUpdate_, &idleLateUpdate_}) {
    b->words.resize((out + 63) / 64);
    // Register does not clear bits, so leftovers above the new end would pass to the next
    // component. Packing A, null, C gives out = 2 and the mask 3, which clears C's old bit 2. A
    // multiple of 64 leaves no partial word to trim, and at zero there is no word at all.
    if (out % 64) b->words.back() &= (std::uint64_t{1} << (out % 64)) - 1;
  }
  holes_ = false;
}

void Engine::RunStarts() {
  // Start may add components; those start in the next pass of this same loop.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_) continue;
    if (!c->Ticking()) continue;
    // Set before the call, so Start runs once even if it leads back here.
    c->started_ = true;
    c->Start();
  }
  // An inactive one leaves the list (parked pool objects would be walked every frame) and comes
  // back when it goes live.
  std::erase_if(pendingStart_, [](Component* c) {
    // A component skipped above as inactive may be woken by a later Start in the same pass. Its
    // queuedStart_ was still set, so it was not queued again; it stays here and starts next frame.
    if (c && !c->started_ && c->Ticking()) return false;
    if (c) c->queuedStart_ = false;
    return true;
  });
}

void Engine::Tick(float realDeltaSeconds) {
  inFrame_ = true;
  const float raw = std::max(0.0f, realDeltaSeconds);
  // A stall of 0.2 s moves the game clocks by 0.05 s, while realtimeSinceStartup takes the full
  // 0.2.
  const float dt = std::min(raw, kMaxFrameDelta);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += raw;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (EngineSystem* s : systems_) s->OnInput();

  RunStarts();
  // The count is fixed before the walk, so components added by an Update wait for a later frame.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = NextTicking(0, n, idleUpdate_); i < n; i = NextTicking(i + 1, n, idleUpdate_))
    if (Component* c = behaviours_[i]; c && c->started_ && c->Ticking()) c->Update();

  routines_->Tick(time_.time, time_.realtimeSinceStartup);
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);

  // Fixed steps from a residual; a paused clock empties it.
  if (time_.timeScale <= 0) {
    fixedResidual_ = 0;
  } else {
    fixedResidual_ += time_.deltaTime;
    int steps = 0;
    while (fixedResidual_ >= time_.fixedDeltaTime && steps < kMaxFixedSteps) {
      for (EngineSystem* s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
      fixedResidual_ -= time_.fixedDeltaTime;
      ++steps;
    }
    // Whole steps beyond the limit are dropped and only the fraction is kept. With a step of 0.01
    // and a residual of 0.075, four steps leave 0.035 and the remainder is 0.005.
    if (steps == kMaxFixedSteps) fixedResidual_ = std::fmod(fixedResidual_, time_.fixedDeltaTime);
  }

  const std::size_t m = behaviours_.size();
  for (std::size_t i = NextTicking(0, m, idleLateUpdate_); i < m; i = NextTicking(i + 1, m, idleLateUpdate_))
    if (Component* c = behaviours_[i]; c && c->started_ && c->Ticking()) c->LateUpdate();

  // Both walks are over by now, so objects can be freed and slots renumbered.
  FlushDestroys();
  CloseHoles();
  if (!scenes_->pendingLoad_.empty()) {
    // The request is emptied before loading, so the same load does not repeat next frame.
    std::string name = std::exchange(scenes_->pendingLoad_, {});
    scenes_->LoadNow(name);
  }
  for (EngineSystem* s : systems_) s->OnFrameEnd();
  inFrame_ = false;
  for (EngineSystem* s : systems_) s->OnRender();
}

void Engine::Advance(double seconds, float dt) {
  // Rounds to the nearest whole frame and runs at least one: 0.1 s at 1/60 gives 6 frames, and 0 s
  // still gives 1. `dt` must not be zero.
  const long frames = std::max(1L, std::lround(seconds / dt));
  for (long i = 0; i < frames; ++i) Tick(dt);
}

void Engine::Quit() {
  quitRequested_ = true;
  for (EngineSystem* s : systems_) s->OnQuit();
}

void Engine::FlushDestroys() {
  // Destroying may queue more (OnDestroy destroying others); keep going until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is moved out first, since hooks may push to the queue during the loop. A component
    // queued twice is harmless: its second WeakRef gives null once the first has destroyed it.
    auto components = std::exchange(componentDestroyQueue_, {});
    for (const WeakRef<Component>& ref : components) {
      Component* c = ref.get();
      if (!c || c->gameObject().destroyPending_) continue;  // goes with its object below
      c->gameObject().DestroyComponentNow(c);
    }
    auto objects = std::exchange(destroyQueue_, {});
    for (const WeakRef<GameObject>& ref : objects)
      if (GameObject* go = ref.get()) go->scene_->DestroyNow(go);
  }
}

}  // namespace engine
