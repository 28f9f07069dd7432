#include "engine/core/Engine.h"

#include <algorithm>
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
  ticking_.push_back(0);
  pendingStart_.push_back(component);
}

void Engine::Unregister(Component* component) {
  if (OwnsSlot(component)) {
    behaviours_[component->slot_] = nullptr;
    ticking_[component->slot_] = 0;
    holes_ = true;
  }
  std::replace(pendingStart_.begin(), pendingStart_.end(), component, static_cast<Component*>(nullptr));
}

void Engine::SetTicking(Component* component, bool ticking) {
  if (OwnsSlot(component)) ticking_[component->slot_] = ticking ? 1 : 0;
}

bool Engine::OwnsSlot(const Component* component) const {
  return component->slot_ < behaviours_.size() && behaviours_[component->slot_] == component;
}

void Engine::CloseHoles() {
  if (!holes_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (!behaviours_[i]) continue;
    behaviours_[out] = behaviours_[i];
    ticking_[out] = ticking_[i];
    behaviours_[out]->slot_ = out;
    ++out;
  }
  behaviours_.resize(out);
  ticking_.resize(out);
  holes_ = false;
}

void Engine::RunStarts() {
  // Start may add components; those start in the next pass of this same loop.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_) continue;
    if (!c->Ticking()) continue;
    c->started_ = true;
    c->Start();
  }
  // An inactive one leaves the list (parked pool objects would be walked every frame) and comes
  // back when it goes live.
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_ || !c->Ticking(); });
}

void Engine::Tick(float realDeltaSeconds) {
  inFrame_ = true;
  const float raw = std::max(0.0f, realDeltaSeconds);
  const float dt = std::min(raw, kMaxFrameDelta);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += raw;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (EngineSystem* s : systems_) s->OnInput();

  RunStarts();
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (ticking_[i])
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
    if (steps == kMaxFixedSteps) fixedResidual_ = std::fmod(fixedResidual_, time_.fixedDeltaTime);
  }

  const std::size_t m = behaviours_.size();
  for (std::size_t i = 0; i < m; ++i)
    if (ticking_[i])
      if (Component* c = behaviours_[i]; c && c->started_ && c->Ticking()) c->LateUpdate();

  FlushDestroys();
  CloseHoles();
  if (!scenes_->pendingLoad_.empty()) {
    std::string name = std::exchange(scenes_->pendingLoad_, {});
    scenes_->LoadNow(name);
  }
  for (EngineSystem* s : systems_) s->OnFrameEnd();
  inFrame_ = false;
  for (EngineSystem* s : systems_) s->OnRender();
}

void Engine::Advance(double seconds, float dt) {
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
