// Mode 1 (the heap) played headless: frame times while a player picks once a second from the
// fullest designed heap (85 objects) and from a heap of 150, in the real game scene. Reports the
// median and p99 frame (goal: p99 under 1 ms) and the game time simulated per wall second
// (goal: over 1,000x).
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/Emoji.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "headless/GameHarness.h"

namespace {

constexpr int kDesignedFullest = 40;  // 85 objects

void BM_HeapFramesWhilePicking(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  const int objects = static_cast<int>(state.range(0));
  GameHarness game;
  if (!game.StartHeapLevel(kDesignedFullest)) {
    state.SkipWithError("the level did not start");
    return;
  }
  CreateEmoji_Model_1& spawner = *game.Manager().createEmoji_Model_1;
  const int extra = (objects - static_cast<int>(spawner.ObjCreateIndex.size())) / 3 * 3;
  if (extra > 0) {
    // More of the level's first kind, dropped with the rest.
    spawner.StopAllCoroutines();
    spawner.FixCreate(game.Controller().idList.front(), extra);
    game.Controller().SortCurNum.front() += extra;
    spawner.GuanDaoCrete();
  }
  while (spawner.Dropping()) game.Frame();
  std::vector<double> frames;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      state.PauseTiming();
      if (Emoji* o = game.BestHeapPick()) game.Tap(o);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    game.Frame();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  double total = 0;
  for (double f : frames) total += f;
  state.counters["x_real_time"] = static_cast<double>(frames.size()) * game.dt() * 1e6 / total;
}
BENCHMARK(BM_HeapFramesWhilePicking)->Arg(85)->Arg(150)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
