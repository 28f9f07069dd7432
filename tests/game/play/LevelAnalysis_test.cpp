/*
 * Checks how objects are dealt out in threes, first on bare vectors and then through the analysis
 * of whole levels. ShareOutInThrees fills a vector of counts, one per kind; Play runs the analysis
 * that picks the kinds, and the tests compare the resulting lists with the level's record and the
 * stored copy. A kind and its count share a position, with targets before others. Tests that
 * repeat a level under several seeds delete its stored ids between rounds, because stored lists
 * would otherwise be replayed.
 */
#include <algorithm>
#include <numeric>
#include <set>

#include "tests/game/play/LevelAnalysisFixture.h"

namespace {

struct DealCase {
  int kinds;
  int total;
  std::vector<int> counts;
};

TEST(ShareOutInThrees, DealsThreesInTurnAndRoundsUp) {
  // A total of 10 over three kinds rounds up to four threes: one each, then the fourth to the
  // first kind, giving 6, 3, 3. A total of 20 over two kinds makes seven threes, so 12 and 9. Zero
  // and negative totals deal nothing.
  const std::vector<DealCase> cases = {
      {3, 9, {3, 3, 3}},  {3, 10, {6, 3, 3}},    {3, 12, {6, 3, 3}}, {2, 3, {3, 0}},          {3, 0, {0, 0, 0}},
      {3, -4, {0, 0, 0}}, {4, 13, {6, 3, 3, 3}}, {1, 1, {3}},        {5, 3, {3, 0, 0, 0, 0}}, {2, 20, {12, 9}},
  };
  for (const DealCase& c : cases) {
    std::vector<int> counts(static_cast<std::size_t>(c.kinds), 0);
    GamePlayController::ShareOutInThrees(counts, c.total);
    EXPECT_EQ(counts, c.counts) << c.kinds << " kinds, total " << c.total;
  }
}

TEST(ShareOutInThrees, MatchesTheClosedFormForManyTotals) {
  // Starts at one kind because the closed form below divides by k.
  for (int k = 1; k <= 7; ++k) {
    for (int total = 1; total <= 200; ++total) {
      std::vector<int> counts(static_cast<std::size_t>(k), 0);
      GamePlayController::ShareOutInThrees(counts, total);
      // Number of threes, rounded up. For 10 objects and three kinds u is 4, so each kind gets 4 /
      // 3 = 1 three and the first 4 % 3 = 1 kinds get one more: 6, 3, 3.
      const int u = (total + 2) / 3;
      for (int j = 0; j < k; ++j)
        ASSERT_EQ(counts[j], 3 * (u / k + (j < u % k ? 1 : 0))) << k << " kinds, total " << total;
      ASSERT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3 * u);
    }
  }
}

using LevelAnalysis = LevelAnalysisTest;

// Every analysed level keeps the lists paired and dealt in threes, whichever way its record came.
TEST_F(LevelAnalysis, CountsAreThreesThatSumToTheTotals) {
  Boot();
  for (int level = 1; level <= 60; ++level) {
    const GamePlayController& c = Play(level);
    const auto R = Level(level);
    ASSERT_TRUE(R);
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(c.idList, Joined(c.SortidList, c.OtheridList));
    EXPECT_EQ(c.NumList, Joined(c.SortCurNum, c.OtherCurNum));
    EXPECT_EQ(c.SortidList.size(), static_cast<std::size_t>(R->TarClassNum));
    EXPECT_EQ(c.OtheridList.size(), static_cast<std::size_t>(R->OtherClassNum));
    for (int n : c.NumList) {
      EXPECT_GE(n, 0);
      EXPECT_EQ(n % 3, 0);
    }
    const auto roundUp = [](int total) { return total <= 0 ? 0 : (total + 2) / 3 * 3; };
    // The sum is checked only when there are kinds to deal to: a level may have a positive total
    // and no kinds, and then its counts stay empty.
    if (R->TarClassNum > 0) {
      EXPECT_EQ(std::accumulate(c.SortCurNum.begin(), c.SortCurNum.end(), 0), roundUp(R->TarNum));
    }
    if (R->OtherClassNum > 0) {
      EXPECT_EQ(std::accumulate(c.OtherCurNum.begin(), c.OtherCurNum.end(), 0), roundUp(R->OtherNum));
    }
    // The set spans targets and others together, so a kind may not appear on both sides either.
    EXPECT_EQ(std::set<int>(c.idList.begin(), c.idList.end()).size(), c.idList.size()) << "a kind repeats";
    for (int id : c.idList) EXPECT_TRUE(list_->JsonModelDataDic.contains(id)) << id;

    const auto stored = DataManager::LoadLevelDataList(level);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->idlist, c.idList);
    EXPECT_EQ(stored->numlist, c.NumList);
  }
}

TEST_F(LevelAnalysis, SmallTotalsLeaveKindsWithoutObjects) {
  Boot();
  const GamePlayController& c = Play(3);  // 2 target kinds for 3 objects, 1 other kind for none
  // Three objects make a single three, which goes to the first kind; the second stays in the list
  // with a count of 0 so that kinds and counts remain paired.
  EXPECT_EQ(c.SortCurNum, (std::vector<int>{3, 0}));
  EXPECT_EQ(c.OtherCurNum, (std::vector<int>{0}));
  EXPECT_EQ(c.SortidList.size(), 2u);

  Play(50);  // a negative target total
  EXPECT_EQ(gpc_->SortCurNum, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(gpc_->OtherCurNum, (std::vector<int>{0, 0}));
}

TEST_F(LevelAnalysis, FixedTargetsAreKeptAndMixedWithPickedOnes) {
  Boot();
  // Collects where fixed target 3 lands under each seed. If fixed targets were simply put first,
  // it would hold one position and the check after the loop would fail.
  std::set<std::size_t> positionsOf3;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(seed);
    engine::Prefs::DeleteKey("Level_4_IdData");  // analyse afresh each time
    const GamePlayController& c = Play(4);
    ASSERT_EQ(c.SortidList.size(), 4u);
    const auto at3 = std::find(c.SortidList.begin(), c.SortidList.end(), 3);
    ASSERT_NE(at3, c.SortidList.end());
    EXPECT_NE(std::find(c.SortidList.begin(), c.SortidList.end(), 17), c.SortidList.end());
    positionsOf3.insert(static_cast<std::size_t>(at3 - c.SortidList.begin()));
    EXPECT_EQ(c.SortCurNum, (std::vector<int>{3, 3, 3, 3}));
  }
  EXPECT_GT(positionsOf3.size(), 1u) << "target kinds are not shuffled";
  const auto stored = DataManager::LoadLevelAllData(4);
  ASSERT_TRUE(stored);
  // The record keeps just the two fixed targets, although four were played; the picked ones are
  // not written back into it.
  EXPECT_EQ(stored->TarModel, (std::vector<std::string>{"3", "17"}));
  EXPECT_TRUE(stored->OtherModel.empty()) << "a \"0\" list is stored as no list";
  EXPECT_TRUE(Level(4)->OtherModel.empty());
}

TEST_F(LevelAnalysis, FiltersChooseFromTheModelsThatMatch) {
  Boot();
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    engine::Random::Seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // Shape 1: eight models pass, six kinds wanted.
    for (int id : Play(5).idList) EXPECT_EQ(Model(id).Shape, 1) << id;

    // "2;abc;3": the first entry turns the filter on, every integer entry is accepted.
    for (int id : Play(7).idList) EXPECT_NE(Model(id).Shape, 1) << id;

    // Shape 1 and colour 2: only models 4 and 16 pass; the other three kinds ignore the filters.
    const GamePlayController& c = Play(6);
    const std::set<int> kinds(c.idList.begin(), c.idList.end());
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_TRUE(kinds.contains(4));
    EXPECT_TRUE(kinds.contains(16));
    // Both matching models go to the targets, which are picked first.
    const std::set<int> targets(c.SortidList.begin(), c.SortidList.end());
    EXPECT_TRUE(targets.contains(4) && targets.contains(16));
    // Without this the next seed would get the stored kinds back and the filters would be tried
    // only once.
    for (const char* key : {"Level_5_IdData", "Level_6_IdData", "Level_7_IdData"}) engine::Prefs::DeleteKey(key);
  }
}

TEST_F(LevelAnalysis, InitDataListResetsTheLevelButNotThePickMemory) {
  Boot();
  Play(9);
  // Sets leftover values that differ from the reset state, so that the checks below can tell a
  // real reset from fields that were never touched.
  gpc_->SortCur_2_Num = {3};
  gpc_->CurLevelGoldID = {70};
  gpc_->ControllerOfStep = 4;
  gpc_->allZeros = true;
  GamePlayController::IsCreareComple = true;
  gpc_->AddNumDic(5, nullptr);
  const auto memory = gpc_->shuffleidlist;
  // Level 9 is a pool level, so it leaves a pick behind; with an empty memory the last comparison
  // would hold even if the reset cleared it.
  ASSERT_FALSE(memory.empty());

  gpc_->InitDataList();
  EXPECT_TRUE(gpc_->idList.empty() && gpc_->NumList.empty() && gpc_->SortidList.empty());
  EXPECT_TRUE(gpc_->OtheridList.empty() && gpc_->SortCurNum.empty() && gpc_->OtherCurNum.empty());
  EXPECT_TRUE(gpc_->NumEmojiDic.empty() && gpc_->SortCur_2_Num.empty() && gpc_->CurLevelGoldID.empty());
  EXPECT_EQ(gpc_->ControllerOfStep, 0);
  EXPECT_FALSE(gpc_->allZeros);
  EXPECT_FALSE(GamePlayController::IsCreareComple);
  EXPECT_EQ(gpc_->shuffleidlist, memory);
}

TEST_F(LevelAnalysis, ASecondControllerInTheSceneRemovesItself) {
  Boot();
  auto* other = engine::GameObject::Create("Duplicate");
  // The id is taken while the object still exists, since the pointer must not be used after the
  // flush.
  const engine::ObjectId otherId = other->id();
  other->AddComponent<GamePlayController>();
  // Destruction is deferred until the flush, so the duplicate can be expected gone only after this
  // call.
  engine_.FlushDestroys();
  EXPECT_TRUE(GamePlayController::instance.Is(gpc_));
  EXPECT_TRUE(engine::Object::IsAlive(gpc_->id()));
  EXPECT_FALSE(engine::Object::IsAlive(otherId));
}

}  // namespace
