#include <algorithm>
#include <set>

#include "game/data/DataManager.h"
#include "game/play2/KuangUnitAtt.h"
#include "support/LogCapture.h"
#include "tests/game/play/Play2Fixture.h"

namespace {

// The analysis on its own: the frame units are stand-ins (it only counts them).
class Analysis2 : public Play2Test {
 protected:
  void SetUp() override { Boot(); }

  void Units(int size2, int size15, int size1) {
    units_.assign(static_cast<std::size_t>(size2 + size15 + size1), KuangUnitAtt{});
    gpc_->Kuang_Gird_2_Unit.clear();
    gpc_->Kuang_Gird_15_Unit.clear();
    gpc_->Kuang_Gird_1_Unit.clear();
    std::size_t i = 0;
    for (int n = 0; n < size2; ++n) gpc_->Kuang_Gird_2_Unit.push_back(&units_[i++]);
    for (int n = 0; n < size15; ++n) gpc_->Kuang_Gird_15_Unit.push_back(&units_[i++]);
    for (int n = 0; n < size1; ++n) gpc_->Kuang_Gird_1_Unit.push_back(&units_[i++]);
  }

  GamePlayController& Analyse(int level, const std::vector<int>& layers = {5, 1}) {
    SaveData::Instance().CurLevelID = level;
    EXPECT_TRUE(gpc_->Model_2_AnalyseCurLevel(layers)) << "level " << level;
    return *gpc_;
  }

  float SizeOf(int kind) const { return Model(kind).Unitsize; }

  std::vector<KuangUnitAtt> units_;
};

TEST(Model2Analysis, GetMaxMultipleOfThree) {
  const std::vector<std::pair<int, int>> cases = {{-3, 0}, {0, 0}, {2, 0}, {3, 3}, {5, 3}, {6, 6}, {20, 18}};
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(GamePlayController::GetMaxMultipleOfThree(value), expected) << value;
}

// The kinds per unit size follow the units the frames offer: 6 size-2 and 3 size-1.5 units for
// 18 objects of 6 kinds give 2 kinds of size 2, 1 of size 1.5 (or an unlocked smaller one), 3 of size 1.
TEST_F(Analysis2, KindsFollowTheUnitSizesOfTheFrames) {
  AddLevel(3, 18, 6, {{5, 1}});
  Units(6, 3, 9);
  const GamePlayController& c = Analyse(3);
  EXPECT_EQ(c.Sortid_2_List.size(), 2u);
  EXPECT_EQ(c.Sortid_15_List.size(), 1u);
  EXPECT_EQ(c.Sortid_1_List.size(), 3u);
  for (int kind : c.Sortid_2_List) EXPECT_EQ(SizeOf(kind), 2.0f) << kind;
  for (int kind : c.Sortid_15_List) EXPECT_LE(SizeOf(kind), 1.5f) << kind;
  for (int kind : c.Sortid_1_List) EXPECT_EQ(SizeOf(kind), 1.0f) << kind;
  // Size 2 first, then 1.5, then 1; one triple each.
  std::vector<int> expected = c.Sortid_2_List;
  expected.insert(expected.end(), c.Sortid_15_List.begin(), c.Sortid_15_List.end());
  expected.insert(expected.end(), c.Sortid_1_List.begin(), c.Sortid_1_List.end());
  EXPECT_EQ(c.SortidList, expected);
  EXPECT_EQ(c.idList, c.SortidList);
  EXPECT_EQ(c.SortCurNum, (std::vector<int>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(c.NumList, c.SortCurNum);
}

struct DealCase {
  int num;
  int classNum;
  int size2, size15;
  std::vector<int> counts;
};

// Objects are dealt in triples from the first kind on: 3 x ceil(Num / 3) objects, and kinds
// beyond the triples (the size-1 kinds come last) get none.
TEST_F(Analysis2, DealsTriplesInTurn) {
  const std::vector<DealCase> cases = {
      {18, 5, 6, 6, {6, 3, 3, 3, 3}},
      {20, 5, 6, 6, {6, 6, 3, 3, 3}},  // 7 triples: one object more than the 20 asked for
      {6, 4, 3, 3, {3, 3, 0, 0}},      // 2 triples for 4 kinds
  };
  for (const DealCase& d : cases) {
    AddLevel(4, d.num, d.classNum, {{5, 1}});
    Units(d.size2, d.size15, 0);
    const GamePlayController& c = Analyse(4);
    EXPECT_EQ(c.SortCurNum, d.counts) << "Num " << d.num << ", " << d.classNum << " kinds";
    EXPECT_EQ(c.NumList, c.SortCurNum);
  }
}

TEST_F(Analysis2, NoGoldKindsUpToLevelSeven) {
  for (int level = 1; level <= 7; ++level) {
    AddLevel(level, 18, 5, {{5, 1}});
    Units(6, 6, 6);
    const GamePlayController& c = Analyse(level);
    EXPECT_TRUE(c.CurLevelGoldID.empty()) << level;
    EXPECT_TRUE(c.CurLevelGoldNum.empty()) << level;
  }
}

// From level 8 on: one gold kind for six objects or fewer, two to four otherwise, each turning
// one or two objects gold; with no designer kinds the target list holds exactly the gold kinds,
// and the gold kinds are kinds of the level.
TEST_F(Analysis2, GoldKindsFromLevelEight) {
  const std::set<int> goldIds(gpc_->GoldID.begin(), gpc_->GoldID.end());
  std::set<std::size_t> goldCounts;
  for (int run = 0; run < 40; ++run) {
    const int num = run % 2 == 0 ? 6 : 24;
    Model2_LevelData& R = AddLevel(8 + run, num, 5, {{5, 1}});
    Units(6, 6, 6);
    const GamePlayController& c = Analyse(8 + run);
    SCOPED_TRACE(fmt::format("level {} Num {}", 8 + run, num));
    ASSERT_EQ(c.CurLevelGoldID.size(), c.CurLevelGoldNum.size());
    if (num <= 6) {
      EXPECT_EQ(c.CurLevelGoldID.size(), 1u);
    } else {
      EXPECT_GE(c.CurLevelGoldID.size(), 2u);
      EXPECT_LE(c.CurLevelGoldID.size(), 4u);
      goldCounts.insert(c.CurLevelGoldID.size());
    }
    EXPECT_EQ(std::set<int>(c.CurLevelGoldID.begin(), c.CurLevelGoldID.end()).size(), c.CurLevelGoldID.size());
    std::vector<std::string> expectedTargets;
    for (std::size_t g = 0; g < c.CurLevelGoldID.size(); ++g) {
      EXPECT_TRUE(goldIds.contains(c.CurLevelGoldID[g]));
      EXPECT_GE(c.CurLevelGoldNum[g], 1);
      EXPECT_LE(c.CurLevelGoldNum[g], 2);
      EXPECT_NE(std::find(c.idList.begin(), c.idList.end(), c.CurLevelGoldID[g]), c.idList.end());
      expectedTargets.push_back(std::to_string(c.CurLevelGoldID[g]));
    }
    EXPECT_EQ(R.TarID, expectedTargets);
  }
  EXPECT_EQ(goldCounts, (std::set<std::size_t>{2, 3, 4}));
}

// Designer kinds stay in front of the gold kinds in the target list and are kinds of the level.
TEST_F(Analysis2, DesignerKindsAreForcedAndKept) {
  Model2_LevelData& R = AddLevel(12, 18, 5, {{5, 1}}, "41;21");
  Units(6, 6, 6);
  const GamePlayController& c = Analyse(12);
  ASSERT_GE(R.TarID.size(), 3u);
  EXPECT_EQ(R.TarID[0], "41");
  EXPECT_EQ(R.TarID[1], "21");
  EXPECT_EQ(c.Sortid_2_List.front(), 41);
  EXPECT_NE(std::find(c.Sortid_15_List.begin(), c.Sortid_15_List.end(), 21), c.Sortid_15_List.end());
}

// Kind 13 is the only model of shape 7: the size-1 search takes it again and again through the
// fallback, and the merge leaves it once with the summed count.
TEST_F(Analysis2, AKindAddedTwiceEndsUpOnceWithTheSummedCount) {
  LogCapture log(spdlog::level::info);
  Model2_LevelData& R = AddLevel(5, 9, 2, {{5, 1}});
  R.Shape = {"7"};
  Units(0, 0, 9);
  const GamePlayController& c = Analyse(5);
  EXPECT_GT(c.Sortid_1_List.size(), 2u);
  EXPECT_EQ(c.idList, (std::vector<int>{13}));
  EXPECT_EQ(c.NumList, (std::vector<int>{9}));
  EXPECT_TRUE(log.Contains("out of range"));
}

// Only the size-1.5 search borrows smaller kinds, and only those unlocked (UnlockLevel = level / 10).
TEST_F(Analysis2, TheSize15SearchBorrowsOnlyUnlockedSmallerKinds) {
  for (const auto& [level, borrowed] : std::vector<std::pair<int, bool>>{{5, false}, {25, true}}) {
    Model2_LevelData& R = AddLevel(level, 6, 3, {{5, 1}});
    R.Shape = {"7"};
    Units(0, 6, 0);  // every kind of the level is searched for size 1.5 (gold kinds aside)
    const GamePlayController& c = Analyse(level);
    const bool has13 = std::find(c.Sortid_15_List.begin(), c.Sortid_15_List.end(), 13) != c.Sortid_15_List.end();
    EXPECT_EQ(has13, borrowed) << "level " << level;
  }
}

// No kinds at all (and no objects): nothing is dealt, nothing divides by zero.
TEST_F(Analysis2, ZeroKindsDealNothing) {
  LogCapture log(spdlog::level::info);
  AddLevel(2, 9, 0, {{5, 1}});
  Units(3, 3, 3);
  const GamePlayController& c = Analyse(2);
  EXPECT_TRUE(c.idList.empty());
  EXPECT_TRUE(c.SortCurNum.empty());
  EXPECT_TRUE(log.Contains("none dealt"));

  AddLevel(3, 0, 3, {{5, 1}});
  const GamePlayController& empty = Analyse(3);
  EXPECT_EQ(Sum(empty.SortCurNum), 0);
}

// The result is stored under the level: kinds, counts, the layer kinds, gold lists and the record.
TEST_F(Analysis2, StoresTheListsAndTheRecord) {
  AddLevel(9, 24, 5, {{5, 1}});
  Units(6, 6, 12);
  const GamePlayController& c = Analyse(9, {11, 5, 1});
  const auto stored = DataManager::LoadLevelDataList_Model2(9);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->idlist, c.idList);
  EXPECT_EQ(stored->numlist, c.NumList);
  EXPECT_EQ(stored->laylist, (std::vector<int>{11, 5, 1}));
  EXPECT_EQ(stored->Goldidlist, c.CurLevelGoldID);
  EXPECT_EQ(stored->Goldnumlist, c.CurLevelGoldNum);
  const auto record = DataManager::LoadLevelAllData_Model2(9);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->TarID.size(), c.CurLevelGoldID.size());
}

}  // namespace
