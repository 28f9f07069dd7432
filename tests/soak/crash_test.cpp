// A player's device dies mid-save: a child process saves over and over (level up, coins,
// boosters, per-level lists and records, one commit per frame) while this process kills it with
// SIGKILL at random moments. After every kill the store must open, pass SQLite's integrity check,
// and hold one whole frame's state at least as new as the last save the child saw return.
//
// Short run (ctest, label soak): 20 kills. Long run:
//   KELVORA_CRASH_KILLS=200 build/default/tests/kelvora_soak_tests --gtest_filter='CrashSoak.*'
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "support/PrefsScratch.h"

using engine::Prefs;

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Everything one save writes is a function of its number, so a reader can tell a whole frame
// from a torn one.
int Coins(int n) { return n * 7 % 100000; }
int Slot(int n) { return n % 5 + 1; }
std::vector<int> Ids(int n) { return {n, n + 1, n + 2, 1001}; }
std::vector<int> Nums(int n) { return {3, 6, 3 * (n % 9 + 1), 3}; }
LevelData Record(int n) {
  LevelData r;
  r.Id = n;
  r.LevelId = n;
  r.difficulty = n % 2 ? "hard" : "easy";
  r.TarClassNum = 3;
  r.OtherClassNum = 1;
  r.TarModel = {std::to_string(n), std::to_string(n + 1)};
  r.LevelTime = 100 + n % 50;
  return r;
}

void SaveFrame(int n) {
  SaveData& d = SaveData::Instance();
  d.CurLevelID = n + 1;
  d.coin = Coins(n);
  d.CurrentEnergy = n % 6;
  d.Be_OnlineTime = DataManager::TimeStampToTime(n * 60);
  d.Skill_ID_Num[Slot(n)] = n;
  d.ProSkill_Clock_ItemNum = n % 1000;
  d.ProSkill_Light_ItemNum = (n + 1) % 1000;
  DataManager::SaveGameDataToJson();
  DataManager::SaveSkillItem(Slot(n));
  DataManager::SaveProSkillItem();
  DataManager::SaveLevelDataList(n, Ids(n), Nums(n));
  DataManager::SaveLevelAllData(n, Record(n));
  DataManager::SaveLevelDataList_Model2(n, Ids(n), Nums(n), {n % 14 + 1, 2}, {70}, {3});
}

// The child: carries on from whatever the store holds, reporting each save after its commit.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& dir, int reportFd) {
  spdlog::set_level(spdlog::level::off);
  if (!Prefs::Open(dir)) _exit(2);
  SaveData::SetInstance(nullptr);
  DataManager::LoadGameDataFromJson();
  for (int n = SaveData::Instance().CurLevelID;; ++n) {
    SaveFrame(n);
    if (!Prefs::Flush()) _exit(3);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

// Checks the store after a kill; returns the save number it holds.
int CheckStore(const std::filesystem::path& dir, int lastReturned) {
  {
    prefs_test::RawDb raw(dir / Prefs::kFileName);  // a plain connection recovers the WAL first
    std::string check;
    sqlite3_exec(
        raw.handle(), "PRAGMA integrity_check",
        [](void* out, int, char** v, char**) {
          *static_cast<std::string*>(out) += v[0] ? v[0] : "";
          return 0;
        },
        &check, nullptr);
    EXPECT_EQ(check, "ok");
  }
  EXPECT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::IntegrityCheck(), "ok");
  SaveData::SetInstance(nullptr);
  DataManager::LoadGameDataFromJson();
  const SaveData& d = SaveData::Instance();
  const int n = d.CurLevelID - 1;
  EXPECT_GE(n, lastReturned) << "a save that returned was lost";
  EXPECT_LE(n, lastReturned + 1) << "the child reports every save it makes";
  if (n > 0) {
    // One whole frame: every value belongs to save n.
    EXPECT_EQ(d.coin, Coins(n));
    EXPECT_EQ(d.CurrentEnergy, n % 6);
    EXPECT_EQ(DataManager::TimeToTimeStamp(d.Be_OnlineTime), n * 60);
    EXPECT_EQ(d.Skill_ID_Num[Slot(n)], n);
    EXPECT_EQ(d.ProSkill_Clock_ItemNum, n % 1000);
    EXPECT_EQ(d.ProSkill_Light_ItemNum, (n + 1) % 1000);
    const auto lists = DataManager::LoadLevelDataList(n);
    EXPECT_TRUE(lists && lists->idlist == Ids(n) && lists->numlist == Nums(n));
    const auto record = DataManager::LoadLevelAllData(n);
    EXPECT_TRUE(record && DataManager::LevelDataToJson(*record) == DataManager::LevelDataToJson(Record(n)));
    const auto lists2 = DataManager::LoadLevelDataList_Model2(n);
    EXPECT_TRUE(lists2 && lists2->laylist == (std::vector<int>{n % 14 + 1, 2}) && lists2->Goldidlist.size() == 1);
    EXPECT_FALSE(DataManager::LoadLevelDataList(n + 1).has_value()) << "no part of a later frame";
  }
  Prefs::Close();
  return n;
}

TEST(CrashSoak, KilledMidSaveKeepsEveryReturnedSave) {
  const int kills = EnvInt("KELVORA_CRASH_KILLS", 20);
  const auto seed = static_cast<std::uint64_t>(EnvInt("KELVORA_CRASH_SEED", 20240611));
  engine::Random::Seed(seed);
  prefs_test::ScratchDir dir;
  int lastReturned = 0;
  int reachedSaves = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1) + ", seed " + std::to_string(seed));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);

    // Let it make a random number of saves (0: kill it while it opens and loads), then strike
    // after a random stretch of busy work so the kill lands anywhere inside a save.
    const int wanted = engine::Random::Range(0, 40);
    for (int seen = 0; seen < wanted; ++seen) {
      int n = 0;
      const ssize_t got = read(fds[0], &n, sizeof n);
      if (got != static_cast<ssize_t>(sizeof n)) break;
      lastReturned = n;
    }
    volatile std::uint64_t spin = 0;
    for (int i = engine::Random::Range(0, 400000); i > 0; --i) spin = spin + static_cast<std::uint64_t>(i);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own: " << status;
    // Reports already in the pipe are saves that returned before the kill.
    for (int n = 0; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) lastReturned = n;
    close(fds[0]);

    reachedSaves = CheckStore(dir.path(), lastReturned);
    if (testing::Test::HasFailure()) break;
    lastReturned = reachedSaves;
  }
  if (!testing::Test::HasFailure())
    std::printf("crash soak: %d kills, %d saves reached, store sound after every kill\n", kills, reachedSaves);
  EXPECT_GT(reachedSaves, kills) << "the child must make progress between kills";
}

}  // namespace
