// One Mode 1 level analysis (record choice, kinds, counts, stored lists) for each of the levels
// 1 ... 1000 against the shipped tables. Reports the median, the 99th percentile and the worst
// single analysis.
//   first:  a fresh store; every level is chosen, analysed and stored
//   replay: a new run over the stored levels; every level is restored from stored settings
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "content/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "engine/prefs/Prefs.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/play/GamePlayController.h"

namespace {

constexpr int kLevels = 1000;

std::unique_ptr<JsonList> LoadTables(benchmark::State& state) {
  auto list = std::make_unique<JsonList>();
  try {
    list->ReadJsonList();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  return list;
}

// Times one InitDataList + AnalyseCurLevel per level into `samples` (microseconds).
bool AnalyseAll(GamePlayController& gpc, std::vector<double>& samples) {
  for (int level = 1; level <= kLevels; ++level) {
    const auto start = std::chrono::steady_clock::now();
    SaveData::Instance().CurLevelID = level;
    gpc.InitDataList();
    const bool ok = gpc.AnalyseCurLevel();
    const auto end = std::chrono::steady_clock::now();
    if (!ok) return false;
    benchmark::DoNotOptimize(gpc.NumList.data());
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  return true;
}

void Report(benchmark::State& state, std::vector<double>& samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples[samples.size() / 2];
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
  state.counters["worst_us"] = samples.back();
  state.counters["levels"] = static_cast<double>(samples.size());
}

void Analyse(benchmark::State& state, bool replay) {
  spdlog::set_level(spdlog::level::err);
  engine::Engine engine;
  engine::SetAssetsDir(content::AssetsDir());
  engine::Random::Seed(20240601);
  SaveData::SetInstance(nullptr);
  auto* object = engine::GameObject::Create("GamePlayController");
  auto* gpc = object->AddComponent<GamePlayController>();
  std::vector<double> samples;
  samples.reserve(kLevels * 8);
  std::unique_ptr<JsonList> list;
  if (replay) {
    engine::Prefs::OpenInMemory();
    list = LoadTables(state);
    if (!list) return;
    gpc->UseJsonList(list.get());
    std::vector<double> ignored;
    if (!AnalyseAll(*gpc, ignored)) return state.SkipWithError("a level could not be analysed");
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!replay) engine::Prefs::OpenInMemory();  // nothing stored yet
    list = LoadTables(state);                    // a new run: no generated levels in the tables
    if (!list) return;
    gpc->UseJsonList(list.get());
    gpc->shuffleidlist.clear();
    state.ResumeTiming();
    if (!AnalyseAll(*gpc, samples)) return state.SkipWithError("a level could not be analysed");
  }
  Report(state, samples);
  engine::Destroy(object);
  engine.FlushDestroys();
  engine::Prefs::Close();
}

void BM_AnalyseCurLevel_First(benchmark::State& state) { Analyse(state, false); }
void BM_AnalyseCurLevel_Replay(benchmark::State& state) { Analyse(state, true); }

}  // namespace

BENCHMARK(BM_AnalyseCurLevel_First)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseCurLevel_Replay)->Unit(benchmark::kMillisecond);
