// Engine core: one frame under load, the event bus, and the pools.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"

namespace {

// Carries the waiting routines. Each sleeps 1e9 seconds, about 6e10 frames at 60 a second, so none
// finishes and the load stays constant.
class Sleeper : public engine::Component {
 public:
  static engine::Routine Wait() { co_await engine::WaitSeconds{1e9}; }
};

// One frame of the loop with 10,000 live tweens and 1,000 waiting routines.
void BM_FrameWithTweensAndRoutines(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  engine::Engine engine;
  for (int i = 0; i < 10000; ++i) {
    engine::Transform& t = engine::GameObject::Create("t")->transform();
    // Endless yoyo loops keep all the tweens alive however many frames are run; the last argument
    // cycles from 1 to 7 (i = 9 gives 3), so they do not all turn together.
    engine::Tweens::Move(t, {1, 2, 3}, 1.0f + static_cast<float>(i % 7)).SetLoops(-1, engine::LoopType::Yoyo);
  }
  Sleeper* s = engine::GameObject::Create("s")->AddComponent<Sleeper>();
  for (int i = 0; i < 1000; ++i) s->StartCoroutine(Sleeper::Wait());
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 11000);
  // The rate divides the items by the elapsed time and the inversion makes it time per item, in
  // seconds: a frame of 1.1 ms over 11,000 items gives 1e-7, or 100 ns.
  state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * 11000,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTweensAndRoutines)->Unit(benchmark::kMicrosecond);

// Empty on purpose: it serves only as the owner that a subscription is registered under.
class Listener : public engine::Component {};

// Posts on a bus with 10 listeners.
void BM_PostTenListeners(benchmark::State& state) {
  engine::Engine engine;
  long calls = 0;
  for (int i = 0; i < 10; ++i) {
    Listener* l = engine::GameObject::Create("l")->AddComponent<Listener>();
    // Each callback adds the posted 1, so one post raises the sum by 10.
    EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::Model_2_ReshImgMatch3, l,
                                                   [&calls](engine::Component*, int v) { calls += v; });
  }
  for (auto _ : state)
    EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::Model_2_ReshImgMatch3, nullptr, 1);
  benchmark::DoNotOptimize(calls);
  // The callbacks hold a reference to the local sum and the listener table is static, so it is
  // emptied before this function returns.
  EventManager<GameSceneEvent, int>::SetListeners({});
  state.SetItemsProcessed(state.iterations());
  state.counters["ns_per_post"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PostTenListeners)->Iterations(1000000);

// Pool get/release pairs.
void BM_PoolGetRelease(benchmark::State& state) {
  engine::Engine engine;
  const engine::Prefab prefab("Token",
                              [](engine::Transform* parent) { return engine::GameObject::Create("Token", parent); });
  PoolManager& pool = PoolManager::Instance();
  // Set up ahead of the loop, so the preparation is not timed.
  pool.InitializeObjectPool(prefab);
  // Each object goes back before the next is taken, so no more than one is out at a time.
  for (auto _ : state) pool.Release(pool.Get(prefab));
  state.SetItemsProcessed(state.iterations());
  state.counters["ns_per_pair"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoolGetRelease)->Iterations(100000);

}  // namespace
