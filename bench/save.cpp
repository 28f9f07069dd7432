// Saving the player state. A full save is one transaction that writes only the keys whose values
// changed: the usual save (a few fields changed), a save where every field changed, and the 27
// keys of a full save each committed on its own (what a store that commits every write would
// cost). Goal: under 50 us per full save. The store holds 200 levels of lists and records, as a
// player some way into the game would have.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"

using engine::Prefs;

namespace {

// A store in a scratch folder, removed when the benchmark ends.
class BenchStore {
 public:
  BenchStore() {
    spdlog::set_level(spdlog::level::warn);
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    Prefs::Open(dir_);
    SaveData::SetInstance(nullptr);
    LevelData level;
    level.TarModel = {"101", "102"};
    level.Shape = {"1"};
    for (int n = 1; n <= 200; ++n) {
      level.LevelId = n;
      DataManager::SaveLevelDataList(n, {n, n + 1, n + 2, n + 3}, {3, 6, 9, 3});
      DataManager::SaveLevelAllData(n, level);
    }
    DataManager::SaveGameDataToJson();
    Prefs::Flush();
  }
  ~BenchStore() {
    Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
};

// Saves with `change` applied first; counts the writes each save committed.
template <class Change>
void FullSave(benchmark::State& state, Change change) {
  BenchStore store;
  SaveData& d = SaveData::Instance();
  std::size_t writes = 0;
  for (auto _ : state) {
    change(d);
    DataManager::SaveGameDataToJson();
    writes += Prefs::PendingWrites();
    if (!Prefs::Flush()) state.SkipWithError("commit failed");
  }
  state.counters["writes"] = benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}

// A level won: coins, the level and the win streak move.
void BM_FullSaveOneTransaction(benchmark::State& state) {
  FullSave(state, [](SaveData& d) {
    ++d.coin;
    ++d.CurLevelID;
    d.CurRoyalRushLevel = (d.CurRoyalRushLevel + 1) % 4;
  });
}
BENCHMARK(BM_FullSaveOneTransaction)->Unit(benchmark::kMicrosecond);

// Every field but the reward text (whose text form costs a parse to change) moves.
void BM_FullSaveEveryFieldChanged(benchmark::State& state) {
  FullSave(state, [](SaveData& d) {
    for (int* field :
         {&d.coin, &d.testtime, &d.CurrentEnergy, &d.CurLevelID, &d.CDSeconds, &d.CurRoyalRushLevel, &d.InfiniteSeconds,
          &d.CurCollectItemLevel, &d.CurCollectItemLevel_Num, &d.CurStarItemLevel, &d.CurLevelItemLevel,
          &d.CurStarItemLevel_Num, &d.CheckInOnlineday, &d.DayRewardDay, &d.CurCollectItemNum})
      ++*field;
    for (bool* flag :
         {&d.Is_Accept_DayReward, &d.musicSwitch, &d.soundSwitch, &d.vibrateValue, &d.isAcceptProctol, &d.isRate})
      *flag = !*flag;
    d.Sensitivity = d.Sensitivity > 0.5f ? 0.25f : 0.75f;
    for (DateTime* date : {&d.rateDate, &d.spinDate, &d.StartGameTime, &d.Be_OnlineTime})
      *date += std::chrono::seconds(1);
  });
}
BENCHMARK(BM_FullSaveEveryFieldChanged)->Unit(benchmark::kMicrosecond);

// The reference: the 27 keys of a full save, each changed and committed on its own.
void BM_SameWritesEachCommitted(benchmark::State& state) {
  BenchStore store;
  static constexpr const char* kKeys[] = {"coin",
                                          "testtime",
                                          "CurrentEnergy",
                                          "CurLevelID",
                                          "CDSeconds",
                                          "CurRoyalRushLevel",
                                          "InfiniteSeconds",
                                          "CurCollectItemLevel",
                                          "CurCollectItemLevel_Num",
                                          "CurStarItemLevel",
                                          "CurLevelItemLevel",
                                          "CurStarItemLevel_Num",
                                          "OnlineDay",
                                          "Is_Accept_DayReward",
                                          "DayRewardDay",
                                          "Sensitivity",
                                          "musicSwitch",
                                          "soundSwitch",
                                          "vibrateValue",
                                          "rateTimeStamp",
                                          "spinTimeStamp",
                                          "isAcceptProctol",
                                          "isRate",
                                          "rewardTimeStamp",
                                          "StartGameTimeStamp",
                                          "Be_OnlineTimeStamp",
                                          "CollectItemId_Num"};
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (const char* key : kKeys) {
      Prefs::SetInt(key, value);
      if (!Prefs::Flush()) state.SkipWithError("commit failed");
    }
  }
  state.counters["writes"] = std::size(kKeys);
}
BENCHMARK(BM_SameWritesEachCommitted)->Unit(benchmark::kMicrosecond);

// The load at start-up, from the same store.
void BM_LoadGameData(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) DataManager::LoadGameDataFromJson();
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

}  // namespace
