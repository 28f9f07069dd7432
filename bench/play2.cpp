// Mode 2 level build: CreateKuang with the level's analysis (layer draw, frames, kinds and
// counts, objects in their units, the settling of the stack) for levels 1-500, in the real game
// scene booted headless. Reports the median and the worst build (goal: worst < 2 ms), and the
// time of one headless frame of a running level.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play2/CreateEmoji.h"
#include "headless/GameHarness.h"

namespace {

constexpr int kLevels = 500;

void BM_CreateKuangLevels1To500(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  GameHarness game;
  if (!game.StartLevel(2)) {
    state.SkipWithError("the game did not boot");
    return;
  }
  GameManager& gm = game.Manager();
  std::vector<double> builds;
  for (auto _ : state) {
    for (int level = 1; level <= kLevels; ++level) {
      state.PauseTiming();
      // The board of the last build goes back to the pools, and the level has no stored lists,
      // so the build draws and analyses it afresh.
      EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, nullptr);
      game.Engine().FlushDestroys();
      engine::Prefs::DeleteKey(fmt::format("Model_2_Level_{}_IdData", level));
      SaveData::Instance().CurLevelID = level;
      game.Controller().InitDataList();
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      gm.createEmoji->CreateKuang();
      builds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.PauseTiming();
    game.Frame();  // the frame's stored-settings commit, outside the builds
    state.ResumeTiming();
  }
  std::sort(builds.begin(), builds.end());
  state.counters["median_us"] = builds[builds.size() / 2];
  state.counters["p99_us"] = builds[builds.size() * 99 / 100];
  state.counters["worst_us"] = builds.back();
  state.SetItemsProcessed(static_cast<std::int64_t>(builds.size()));
}
BENCHMARK(BM_CreateKuangLevels1To500)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of a running level with nothing tapped: the clock, the spins, the physics step.
void BM_HeadlessFrameOfALevel(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  GameHarness game;
  if (!game.StartLevel(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the level did not start");
    return;
  }
  game.Advance(1.0);
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_HeadlessFrameOfALevel)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
