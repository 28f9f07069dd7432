// Headless demo of the engine core: pooled objects are taken, tweened, posted about on the
// event bus and given back with delayed calls; each second of game time prints a summary.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"

namespace {

// Running totals, written by the Spawner and read by main after each second. Each release posts
// one event, so posts and released should match; the exit code tests that.
struct Tally {
  int spawned = 0, released = 0, posts = 0, tweensDone = 0;
};

// Spawns a few objects every half second and lets each fly, spin and go back to the pool.
class Spawner : public engine::Component {
 public:
  // Both pointers are borrowed. The routines keep using them, so main holds the prefab and the
  // tally in locals that last through the final Advance.
  Spawner(const engine::Prefab* prefab, Tally* tally) : prefab_(prefab), tally_(tally) {}

 protected:
  // The listener is added before the routine starts, so no release can post unheard. Its sender
  // and number are ignored: only the arrival counts.
  void Start() override {
    EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::Model_2_ReshImgMatch3, this,
                                                   [this](engine::Component*, int) { ++tally_->posts; });
    StartCoroutine(Run());
  }

 private:
  // The loop has no end of its own; the co_await is what hands control back to the scheduler. The
  // first batch flies before the first wait.
  engine::Routine Run() {
    for (;;) {
      const int batch = engine::Random::Range(2, 6);
      for (int i = 0; i < batch; ++i) Launch();
      co_await engine::WaitSeconds{0.5};
    }
  }

  void Launch() {
    engine::GameObject* go = PoolManager::Instance().Get(*prefab_);
    ++tally_->spawned;
    engine::Transform& t = go->transform();
    // Place and scale are set on each launch because a reused object may still carry the end of
    // its last flight: height 4 and scale 1.
    t.SetPosition({engine::Random::Range(-3.0f, 3.0f), 0.0f, 0.0f});
    t.SetLocalScale(glm::vec3(0.2f));
    engine::Tweens::Move(t, {t.position().x, 4.0f, 0.0f}, 1.0f).SetEase(engine::Ease::OutQuad);
    // Only this tween is counted, one per launch. It takes 0.6 s and the shortest life is 1 s, so
    // it can finish before the object goes back.
    engine::Tweens::Scale(t, 1.0f, 0.6f).SetEase(engine::Ease::OutBack).OnComplete([this] { ++tally_->tweensDone; });
    // Two full turns in 1.2 s; an object whose life is 1.1 s is taken away before the spin ends.
    engine::Tweens::Rotate(t, {0, 0, 720}, 1.2f, engine::RotateMode::FastBeyond360);
    const float life = engine::Random::Range(1.0f, 2.0f);
    // A weak reference, since the object may be destroyed during the delay. In that case nothing
    // is released or posted, and the two counts stay equal.
    engine::WeakRef<engine::GameObject> ref(go);
    StartCoroutine(DelayToInvoke::DelayToInvokeDo(
        [this, ref] {
          if (!ref) return;
          // Tweens are stopped before the release; otherwise an old one could go on moving an
          // object that is parked or already taken again.
          engine::Tweens::Kill(&ref->transform());
          PoolManager::Instance().Release(ref.get());
          ++tally_->released;
          EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::Model_2_ReshImgMatch3, this, 1001);
        },
        life));
  }

  const engine::Prefab* prefab_;
  Tally* tally_;
};

int Usage() {
  std::puts("usage: kelvora-demo [--seconds N] [--seed N]");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 6;
  std::uint64_t seed = 7;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--seconds" || arg == "--seed") && i + 1 < argc) {
      const long value = std::strtol(argv[++i], nullptr, 10);
      // strtol gives 0 for text without a number, so "--seed abc" ends in the usage text just as 0
      // and negative values do.
      if (value <= 0) return Usage();
      if (arg == "--seconds")
        seconds = static_cast<int>(value);
      else
        seed = static_cast<std::uint64_t>(value);
    } else {
      return Usage();
    }
  }
  spdlog::set_level(spdlog::level::warn);
  // Seeded before anything draws a number, so the same seed gives the same sequence of draws.
  engine::Random::Seed(seed);
  engine::Engine engine;
  const engine::Prefab token("Token",
                             [](engine::Transform* parent) { return engine::GameObject::Create("Token", parent); });
  Tally tally;
  engine::GameObject::Create("Spawner")->AddComponent<Spawner>(&token, &tally);
  PoolManager::Instance().InitializeObjectPool(token);

  std::printf("kelvora-demo: seed %llu, %d s of game time at 60 frames a second\n",
              static_cast<unsigned long long>(seed), seconds);
  std::printf("%4s %8s %9s %6s %11s %7s %9s\n", "sec", "spawned", "released", "posts", "tweens done", "tweens",
              "routines");
  for (int s = 1; s <= seconds; ++s) {
    engine.Advance(1.0);
    std::printf("%4d %8d %9d %6d %11d %7zu %9zu\n", s, tally.spawned, tally.released, tally.posts, tally.tweensDone,
                engine.tweens().activeCount(), engine.routines().count());
  }
  const std::size_t parked = PoolManager::Instance().objectIdDict.at("Token").size();
  std::printf("pool 'Token' holds %zu parked instances\n", parked);
  // Success needs at least one release and one heard post for each. Lives last 1 s or more, so a
  // run with --seconds 1 can end with nothing released and exit 1.
  return tally.released > 0 && tally.posts == tally.released ? 0 : 1;
}
