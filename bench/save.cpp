// Saving the player state: one full save in one transaction, against the same 27 writes each
// committed on its own (what a store that commits every write would cost). The ratio of the two
// is the gain of the frame-end batch. The store holds 200 levels of lists and records, as a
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

void BM_FullSaveOneTransaction(benchmark::State& state) {
  BenchStore store;
  SaveData& d = SaveData::Instance();
  for (auto _ : state) {
    ++d.coin;
    DataManager::SaveGameDataToJson();
    if (!Prefs::Flush()) state.SkipWithError("commit failed");
  }
  state.counters["writes"] = 27;
}
BENCHMARK(BM_FullSaveOneTransaction)->Unit(benchmark::kMicrosecond);

void BM_SameWritesEachCommitted(benchmark::State& state) {
  BenchStore store;
  SaveData& d = SaveData::Instance();
  const int stamp = DataManager::TimeToTimeStamp(d.rateDate);
  auto put = [](const char* key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Flush();
  };
  for (auto _ : state) {
    ++d.coin;
    put("coin", d.coin);
    put("testtime", d.testtime);
    put("CurrentEnergy", d.CurrentEnergy);
    put("CurLevelID", d.CurLevelID);
    put("CDSeconds", d.CDSeconds);
    put("CurRoyalRushLevel", d.CurRoyalRushLevel);
    put("InfiniteSeconds", d.InfiniteSeconds);
    put("CurCollectItemLevel", d.CurCollectItemLevel);
    put("CurCollectItemLevel_Num", d.CurCollectItemLevel_Num);
    put("CurStarItemLevel", d.CurStarItemLevel);
    put("CurLevelItemLevel", d.CurLevelItemLevel);
    put("CurStarItemLevel_Num", d.CurStarItemLevel_Num);
    put("OnlineDay", d.CheckInOnlineday);
    put("Is_Accept_DayReward", d.Is_Accept_DayReward ? 1 : 0);
    put("DayRewardDay", d.DayRewardDay);
    Prefs::SetFloat("Sensitivity", d.Sensitivity);
    Prefs::Flush();
    put("musicSwitch", d.musicSwitch ? 1 : 0);
    put("soundSwitch", d.soundSwitch ? 1 : 0);
    put("vibrateValue", d.vibrateValue ? 1 : 0);
    put("rateTimeStamp", stamp);
    put("spinTimeStamp", stamp);
    put("isAcceptProctol", d.isAcceptProctol ? 1 : 0);
    put("isRate", d.isRate ? 1 : 0);
    put("rewardTimeStamp", stamp);
    put("StartGameTimeStamp", stamp);
    put("Be_OnlineTimeStamp", stamp);
    put("CollectItemId_Num", d.CurCollectItemNum);
  }
  state.counters["writes"] = 27;
}
BENCHMARK(BM_SameWritesEachCommitted)->Unit(benchmark::kMicrosecond);

// The load at start-up, from the same store.
void BM_LoadGameData(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) DataManager::LoadGameDataFromJson();
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

}  // namespace
