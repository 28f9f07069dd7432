// Physics step cost while a heap of 150 objects drops into a box and settles.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr int kBodies = 150;
constexpr float kStep = 1.0f / 60.0f;

void Wall(const glm::vec3& at, const glm::vec3& size) {
  GameObject* go = GameObject::Create("wall");
  go->transform().SetPosition(at);
  go->AddComponent<BoxCollider>()->SetSize(size);
}

// A play box like the game's table and walls, and a mix of token shapes above it.
void BuildHeap() {
  Wall({0, -0.5f, 0}, {8, 1, 8});
  Wall({-4.5f, 5, 0}, {1, 10, 8});
  Wall({4.5f, 5, 0}, {1, 10, 8});
  Wall({0, 5, -4.5f}, {8, 10, 1});
  Wall({0, 5, 4.5f}, {8, 10, 1});
  for (int i = 0; i < kBodies; ++i) {
    GameObject* go = GameObject::Create("token");
    const int layer = i / 25, cell = i % 25;
    go->transform().SetPosition({-2.8f + 1.4f * float(cell % 5) + Random::Range(-0.2f, 0.2f),
                                 1.0f + 1.1f * float(layer),
                                 -2.8f + 1.4f * float(cell / 5) + Random::Range(-0.2f, 0.2f)});
    go->transform().SetEulerAngles({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
    switch (i % 4) {
      case 0:
      case 1: {
        auto* disc = go->AddComponent<CylinderCollider>();  // the emoji sticker token
        disc->SetRadius(0.5f), disc->SetHeight(0.3f);
        break;
      }
      case 2: go->AddComponent<SphereCollider>()->SetRadius(0.45f); break;
      case 3: go->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f}); break;
    }
    go->AddComponent<RigidBody>()->AddForce({0, -20, 0}, ForceMode::VelocityChange);
  }
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One iteration: a fresh heap stepped for `seconds`; reports the median and worst single step.
void SettlingHeap(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  const int steps = static_cast<int>(state.range(0));
  std::vector<double> all;
  std::size_t awakeAtEnd = 0, escaped = 0;
  for (auto _ : state) {
    Engine engine;
    Random::Seed(7);
    PhysicsWorld world;
    BuildHeap();
    world.SyncTransforms();  // bodies join outside the timed steps
    double total = 0;
    for (int s = 0; s < steps; ++s) {
      const auto t0 = std::chrono::steady_clock::now();
      world.Step(kStep);
      const double ms = Ms(std::chrono::steady_clock::now() - t0);
      total += ms;
      all.push_back(ms);
    }
    awakeAtEnd = world.awakeCount();
    escaped = 0;
    for (Transform* root : engine.scenes().active().roots()) {
      if (root->gameObject().name() != "token") continue;
      const glm::vec3 p = root->position();
      if (p.y < -0.1f || std::abs(p.x) > 4.0f || std::abs(p.z) > 4.0f) ++escaped;
    }
    state.SetIterationTime(total / 1000.0);
  }
  std::sort(all.begin(), all.end());
  state.counters["median_ms"] = all[all.size() / 2];
  state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  state.counters["worst_ms"] = all.back();
  state.counters["awake_at_end"] = double(awakeAtEnd);
  state.counters["outside_box"] = double(escaped);  // tunnelled or thrown out: should be 0
}

}  // namespace

// 4 s: the drop and the settling; 10 s: until the heap sleeps.
BENCHMARK(SettlingHeap)->Arg(240)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
