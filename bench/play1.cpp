// Mode 1 (the heap) played headless: frame times while a player picks once a second from the
// fullest designed heap (85 objects) and from a heap of 150, in the real game scene, from the
// moment the last object has dropped. Reports the median and p99 frame (goal: p99 under 1 ms)
// and the game time simulated per wall second (goal: over 1,000x), and the same split into the
// heap forming (its first seconds, every body moving) and picking from the formed heap.
#include <algorithm>
#include <chrono>
#include <string>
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
constexpr double kFormingSeconds = 4.0;

// Median, p99 and speed of a run of frame times (microseconds) under a name prefix.
void Report(benchmark::State& state, const std::string& prefix, std::vector<double> frames, double dt) {
  if (frames.empty()) return;
  double total = 0;
  for (double f : frames) total += f;
  std::sort(frames.begin(), frames.end());
  state.counters[prefix + "median_us"] = frames[frames.size() / 2];
  state.counters[prefix + "p99_us"] = frames[frames.size() * 99 / 100];
  state.counters[prefix + "x_real_time"] = static_cast<double>(frames.size()) * dt * 1e6 / total;
}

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
  const auto forming = static_cast<std::size_t>(kFormingSeconds / game.dt());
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
  const auto split = frames.begin() + static_cast<std::ptrdiff_t>(std::min(forming, frames.size()));
  Report(state, "", frames, game.dt());
  Report(state, "forming_", {frames.begin(), split}, game.dt());
  Report(state, "formed_", {split, frames.end()}, game.dt());
}
BENCHMARK(BM_HeapFramesWhilePicking)->Arg(85)->Arg(150)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
