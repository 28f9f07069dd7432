#include <numeric>
#include <set>

#include "support/LogCapture.h"
#include "tests/game/play/LevelAnalysisFixture.h"

namespace {

using LevelMends = LevelAnalysisTest;

// Lists left behind without the level they were drawn for (a record that was never written, or
// written empty) cannot be replayed: the level is drawn and analysed anew, and stored over them.
TEST_F(LevelMends, StoredListsWithoutTheirLevelAreNoStoredLevel) {
  Boot();
  struct Case {
    int level;
    bool emptyRecord;
  };
  for (const Case& k : {Case{30, false}, Case{32, true}}) {
    SCOPED_TRACE("level " + std::to_string(k.level));
    const std::string prefix = "Level_" + std::to_string(k.level);
    // Five kinds fit every pool level, so these would be restored if they counted.
    engine::Prefs::SetString(prefix + "_IdData", "901,902,903,904,905");
    engine::Prefs::SetString(prefix + "_NumData", "3,3,3,3,3");
    if (k.emptyRecord) engine::Prefs::SetString(prefix + "_Data", "");
    LogCapture log(spdlog::level::info);
    const GamePlayController& c = Play(k.level);
    const auto R = Level(k.level);
    ASSERT_TRUE(R);
    EXPECT_TRUE(PoolEntry(R->Id)) << "not a pool level";
    EXPECT_EQ(c.shuffleidlist.back(), R->Id);
    for (int id : c.idList) EXPECT_TRUE(list_->JsonModelDataDic.contains(id)) << id << " came from the old lists";
    const auto lists = DataManager::LoadLevelDataList(k.level);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->idlist, c.idList);
    EXPECT_EQ(lists->numlist, c.NumList);
    const auto record = DataManager::LoadLevelAllData(k.level);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Id, R->Id);
    EXPECT_TRUE(log.Contains("drawing a pool level"));
  }
}

TEST_F(LevelMends, Mode2StoredListsWithoutTheirLevelAreNoStoredLevel) {
  Boot();
  for (const int level : {30, 33}) {
    const std::string prefix = "Model_2_Level_" + std::to_string(level);
    engine::Prefs::SetString(prefix + "_IdData", "5,6");
    if (level == 33) engine::Prefs::SetString(prefix + "_Data", "");
    LevelAllAnaly(level);
    ASSERT_TRUE(Level2(level));
    EXPECT_GE(Level2(level)->Id, 201) << "not a pool level";
    EXPECT_FALSE(engine::Prefs::HasKey(prefix + "_IdData")) << "the frame build would restore the old lists";
  }
}

// Three models for a level of five kinds: the pick gives up instead of drawing for ever, and the
// counts follow the kinds that exist.
TEST_F(LevelMends, RedrawIsBoundedWhenTheModelsRunOut) {
  AnalysisTables tables;
  tables.models = "modelList_tiny.json";
  Boot(tables);
  LogCapture log(spdlog::level::info);
  const GamePlayController& c = Play(1);
  EXPECT_EQ(std::set<int>(c.idList.begin(), c.idList.end()), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(c.SortidList.size(), 3u);
  EXPECT_TRUE(c.OtheridList.empty());
  EXPECT_EQ(c.SortCurNum, (std::vector<int>{3, 3, 3}));
  EXPECT_TRUE(c.OtherCurNum.empty());
  EXPECT_EQ(c.NumList.size(), c.idList.size());
  EXPECT_TRUE(log.Contains("no kind added"));
  EXPECT_TRUE(log.Contains("none dealt"));
}

TEST_F(LevelMends, FiltersThatNoModelPassesStillGiveRealKinds) {
  Boot();
  auto odd = std::make_shared<LevelData>(*Level(1));
  odd->Shape = {"9"};  // no model has shape 9
  list_->JsongLevelDataDic[JsonList::LevelKey(52)] = odd;
  const GamePlayController& c = Play(52);
  EXPECT_EQ(std::set<int>(c.idList.begin(), c.idList.end()).size(), 5u);
  for (int id : c.idList) EXPECT_TRUE(list_->JsonModelDataDic.contains(id)) << id;
}

TEST_F(LevelMends, ATotalOverNoKindsDealsNothing) {
  Boot();
  LogCapture log(spdlog::level::info);
  std::vector<int> none;
  GamePlayController::ShareOutInThrees(none, 9);
  EXPECT_TRUE(none.empty());

  const GamePlayController& c = Play(51);  // no target kinds, 9 target objects
  EXPECT_TRUE(c.SortidList.empty());
  EXPECT_TRUE(c.SortCurNum.empty());
  EXPECT_EQ(std::accumulate(c.OtherCurNum.begin(), c.OtherCurNum.end(), 0), 6);
  EXPECT_EQ(c.idList.size(), c.NumList.size());
  EXPECT_TRUE(log.Contains("none dealt"));
}

TEST_F(LevelMends, FallbackIntoASmallPoolStaysInsideIt) {
  AnalysisTables tables;
  tables.pool = "levelAll_small.json";  // five hard levels, no easy one
  Boot(tables);
  LogCapture log(spdlog::level::info);
  Play(10);  // wants an easy level: the fallback index 10 ... 19 is clamped to the last entry
  ASSERT_TRUE(Level(10));
  EXPECT_EQ(Level(10)->Id, list_->JsongLevelAllDataList.back()->Id);
  EXPECT_TRUE(log.Contains("taking pool entry 4"));
}

TEST_F(LevelMends, NoPoolAtAllIsReportedNotCrashed) {
  AnalysisTables tables;
  tables.pool = "";
  tables.pool2 = "";
  Boot(tables);
  LogCapture log(spdlog::level::info);
  SaveData::Instance().CurLevelID = 10;
  gpc_->InitDataList();
  EXPECT_FALSE(gpc_->AnalyseCurLevel());
  EXPECT_FALSE(Level(10));
  gpc_->LevelAllAnaly();
  EXPECT_FALSE(Level2(10));
  EXPECT_TRUE(log.Contains("empty pool"));
}

// What one level's analysis writes into its record stays with that level.
TEST_F(LevelMends, PoolRecordsEnterTheLevelsAsCopies) {
  Boot();
  Play(8);
  const auto R8 = Level(8);
  const auto pool = PoolEntry(R8->Id);
  EXPECT_NE(R8, pool);
  EXPECT_TRUE(R8->TarModel.empty()) << "the analysis empties a \"0\" list";
  EXPECT_EQ(pool->TarModel, (std::vector<std::string>{"0"})) << "the pool record was changed";

  const auto memory = gpc_->shuffleidlist;
  const auto ids = gpc_->idList;
  Play(8);  // a retry in the same run shares the level's copy
  EXPECT_EQ(Level(8), R8);
  EXPECT_EQ(gpc_->shuffleidlist, memory);
  EXPECT_EQ(gpc_->idList, ids);

  // Mode 2: the analysis writes the level's gold kinds into TarID.
  LevelAllAnaly(8);
  const auto M8 = Level2(8);
  ASSERT_TRUE(M8);
  ASSERT_EQ(M8->Id, 201);
  const auto originalTarID = M8->TarID;
  M8->TarID = {"70", "76"};
  gpc_->shuffleidlist.clear();  // as after a fourth pick: 201 may be drawn again
  LevelAllAnaly(9);
  const auto M9 = Level2(9);
  ASSERT_TRUE(M9);
  ASSERT_EQ(M9->Id, 201);
  EXPECT_NE(M9, M8);
  EXPECT_EQ(M9->TarID, originalTarID) << "level 9 inherited the gold kinds of level 8";
}

}  // namespace
