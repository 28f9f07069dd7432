/*
 * Checks where a level's record comes from when its analysis starts: an entry already in the level
 * dictionary, a record stored under the level's number, or a copy drawn from the pool. Tests drive
 * the first mode through Play and Mode 2 through LevelAllAnaly, then compare the dictionary, the
 * stored data and the controller's lists. Both modes add their draws to shuffleidlist, which
 * empties on the fourth pick, so the number of level starts within a test matters.
 */
#include <set>

#include "tests/game/play/LevelAnalysisFixture.h"

namespace {

using LevelChoice = LevelAnalysisTest;

// The totals are fixed so that two target kinds and one other kind give counts of 6, 3 and 3: nine
// objects are three threes dealt over two kinds, and three objects are a single three.
LevelData StoredLevel(int id, int targets, int others) {
  LevelData d;
  d.Id = id;
  d.difficulty = "normal";
  d.TarClassNum = targets;
  d.TarNum = 9;
  d.OtherClassNum = others;
  d.OtherNum = 3;
  d.Shape = d.Color = d.Size = d.Type = {"0"};
  return d;
}

TEST_F(LevelChoice, DesignedLevelIsUsedAsItIs) {
  Boot();
  const auto designed = Level(2);
  const std::size_t levels = list_->JsongLevelDataDic.size();
  Play(2);
  // These are shared pointers, so equality means the very same record is still in the dictionary,
  // not one with equal fields.
  EXPECT_EQ(Level(2), designed);
  EXPECT_EQ(list_->JsongLevelDataDic.size(), levels);
  EXPECT_TRUE(gpc_->shuffleidlist.empty()) << "a designed level draws nothing from the pool";
  EXPECT_EQ(gpc_->SortCurNum, (std::vector<int>{6, 3, 3}));
  EXPECT_EQ(gpc_->OtherCurNum, (std::vector<int>{6, 3}));
}

TEST_F(LevelChoice, StoredLevelComesBackWithItsLists) {
  Boot();
  DataManager::SaveLevelAllData(30, StoredLevel(999, 2, 1));
  // Targets come first in both lists, and the record's two target kinds set the split: 5 and 6
  // with counts 6 and 3 are targets, 7 with count 3 is the other kind.
  DataManager::SaveLevelDataList(30, {5, 6, 7}, {6, 3, 3});
  const GamePlayController& c = Play(30);
  ASSERT_TRUE(Level(30));
  EXPECT_EQ(Level(30)->Id, 999);
  EXPECT_EQ(c.idList, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(c.NumList, (std::vector<int>{6, 3, 3}));
  EXPECT_EQ(c.SortidList, (std::vector<int>{5, 6}));
  EXPECT_EQ(c.SortCurNum, (std::vector<int>{6, 3}));
  EXPECT_EQ(c.OtheridList, (std::vector<int>{7}));
  EXPECT_EQ(c.OtherCurNum, (std::vector<int>{3}));
  EXPECT_TRUE(c.shuffleidlist.empty());
}

TEST_F(LevelChoice, StoredListsThatNoLongerFitAreAnalysedAfresh) {
  Boot();
  // The record asks for 2 + 1 = 3 kinds while the lists saved next hold two, so the record is kept
  // and only the lists are made anew.
  DataManager::SaveLevelAllData(31, StoredLevel(998, 2, 1));
  DataManager::SaveLevelDataList(31, {5, 6}, {3, 3});  // written before the level grew a kind
  const GamePlayController& c = Play(31);
  EXPECT_EQ(Level(31)->Id, 998);
  EXPECT_EQ(c.idList.size(), 3u);
  const auto stored = DataManager::LoadLevelDataList(31);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->idlist, c.idList);
  EXPECT_EQ(stored->numlist, c.NumList);
}

TEST_F(LevelChoice, PoolLevelByDifficultyIsACopyThatIsStored) {
  Boot();
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    engine::Random::Seed(seed);
    const int level = 8 + static_cast<int>(seed % 7);  // 8 ... 14 always play an easy level
    Play(level);
    const auto R = Level(level);
    ASSERT_TRUE(R);
    EXPECT_EQ(R->difficulty, "easy");
    EXPECT_NE(R, PoolEntry(R->Id)) << "the pool record itself entered the level dictionary";
    const auto stored = DataManager::LoadLevelAllData(level);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Id, R->Id);
    // Seeds 1 and 8 both give level 9, so the dictionary entry and the stored ids both go, or the
    // second visit could reuse the first draw.
    list_->JsongLevelDataDic[JsonList::LevelKey(level)] = nullptr;  // draw again next round
    engine::Prefs::DeleteKey("Level_" + std::to_string(level) + "_IdData");
  }
  std::set<std::string> late;
  for (int level = 25; level <= 49; ++level) {  // 50 and 51 are designed
    Play(level);
    late.insert(Level(level)->difficulty);
  }
  EXPECT_EQ(late, (std::set<std::string>{"hard", "normal"}));
}

TEST_F(LevelChoice, RecentPicksAreAvoidedUntilEveryFourthPick) {
  Boot();
  std::vector<int> ids;
  for (int level = 8; level <= 11; ++level) {
    Play(level);
    ids.push_back(Level(level)->Id);
    // After levels 8, 9 and 10 the memory equals the picks so far; level 11 is the fourth pick and
    // clears it, so that case is checked after the loop.
    if (level < 11) {
      EXPECT_EQ(gpc_->shuffleidlist, ids);
    }
  }
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 4u) << "a recent pick was drawn again";
  EXPECT_TRUE(gpc_->shuffleidlist.empty()) << "the fourth pick empties the memory";
  Play(12);
  EXPECT_EQ(gpc_->shuffleidlist, (std::vector<int>{Level(12)->Id}));
}

TEST_F(LevelChoice, BothModesShareTheMemoryOfPicks) {
  Boot();
  Play(8);
  const int first = Level(8)->Id;
  LevelAllAnaly(8);
  ASSERT_TRUE(Level2(8));
  EXPECT_EQ(Level2(8)->Id, 201);  // the only easy Mode 2 pool level
  EXPECT_EQ(gpc_->shuffleidlist, (std::vector<int>{first, 201}));
  LevelAllAnaly(9);  // 201 is taken: the fallback entry of the pool
  ASSERT_TRUE(Level2(9));
  EXPECT_EQ(gpc_->shuffleidlist.size(), 3u);
  Play(10);
  EXPECT_TRUE(gpc_->shuffleidlist.empty());
}

TEST_F(LevelChoice, ReplayAfterARestartGivesTheSameKindsAndCounts) {
  Boot();
  // Holds copies, because Play returns a reference to the controller and Restart destroys that
  // controller.
  struct Seen {
    int level;
    int recordId;
    std::vector<int> ids, nums, targets, others;
  };
  std::vector<Seen> seen;
  for (int level : {3, 6, 30, 41}) {
    const GamePlayController& c = Play(level);
    seen.push_back({level, Level(level)->Id, c.idList, c.NumList, c.SortidList, c.OtheridList});
  }
  Restart(987654321);  // another seed: a fresh draw would differ
  for (const Seen& s : seen) {
    const GamePlayController& c = Play(s.level);
    SCOPED_TRACE("level " + std::to_string(s.level));
    EXPECT_EQ(Level(s.level)->Id, s.recordId);
    EXPECT_EQ(c.idList, s.ids);
    EXPECT_EQ(c.NumList, s.nums);
    EXPECT_EQ(c.SortidList, s.targets);
    EXPECT_EQ(c.OtheridList, s.others);
    EXPECT_EQ(c.SortCurNum, std::vector<int>(s.nums.begin(), s.nums.begin() + std::ssize(s.targets)));
  }
  // The new controller starts with no picks; had levels 30 and 41 been drawn again, two picks
  // would remain, short of the fourth that clears them.
  EXPECT_TRUE(gpc_->shuffleidlist.empty()) << "a replayed level drew from the pool";
}

TEST_F(LevelChoice, Mode2DesignedStoredAndPoolLevels) {
  Boot();
  const auto designed = Level2(1);
  LevelAllAnaly(1);
  EXPECT_EQ(Level2(1), designed);
  EXPECT_TRUE(gpc_->shuffleidlist.empty());

  Model2_LevelData stored;
  stored.Id = 777;
  stored.difficulty = "normal";
  stored.Num = 18;
  stored.ClassNum = 2;
  stored.TarID = {"5", "6"};
  DataManager::SaveLevelAllData_Model2(20, stored);
  DataManager::SaveLevelDataList_Model2(20, {5, 6}, {9, 9}, {1, 2}, {}, {});
  // A leftover kind makes the reset visible: the fixture's LevelAllAnaly does not call
  // InitDataList, so the controller has to clear the list itself.
  gpc_->idList = {42};
  LevelAllAnaly(20);
  ASSERT_TRUE(Level2(20));
  EXPECT_EQ(Level2(20)->Id, 777);
  EXPECT_TRUE(Level2(20)->TarID.empty()) << "the stored lists already hold the fixed kinds";
  EXPECT_TRUE(gpc_->idList.empty()) << "the level lists are reset before the stored level is read";
  EXPECT_TRUE(gpc_->shuffleidlist.empty());

  LevelAllAnaly(8);
  ASSERT_TRUE(Level2(8));
  EXPECT_EQ(Level2(8)->Id, 201);
  for (const auto& entry : list_->JsongLevelAllDataList_Model2) EXPECT_NE(Level2(8), entry);
  const auto picked = Level2(8);
  LevelAllAnaly(8);
  EXPECT_EQ(Level2(8), picked) << "a later look-up of the same level shares its record";
  EXPECT_EQ(gpc_->shuffleidlist, (std::vector<int>{201}));
}

}  // namespace
