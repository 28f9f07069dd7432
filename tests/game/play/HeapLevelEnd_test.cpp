// A heap level's end and interruptions through the shared screens: the level-end panel with stars
// from this mode's clock, the pause on this mode's clock, and the magnet.
#include "engine/prefs/Prefs.h"
#include "game/core/UIManager.h"
#include "game/data/JsonList.h"
#include "game/data/StoredKeys.h"
#include "game/screens/level/GameSceneUI.h"
#include "game/screens/level/LevelFlow.h"
#include "tests/game/play/HeapGame.h"

TEST_F(HeapGame, AWonLevelOpensTheLevelEndWithItsStarsAndMovesOn) {
  StartAndDrop(3);
  ASSERT_TRUE(PlayUntil([&] { return Ended(); }));
  EXPECT_EQ(probe->overGame, std::vector<int>{1});
  EXPECT_TRUE(UIManager::Instance().IsActive(UIType::GAMEOVER));
  EXPECT_EQ(SaveData::Instance().CurLevelID, 4);
  EXPECT_GE(game.Manager().model_2_AfterGameProData.WinStartNum, 1);
}

TEST_F(HeapGame, PauseAndResumeActOnTheHeapClock) {
  StartAndDrop(12);
  ASSERT_TRUE(game.HeapHud().CountdownRunning());
  game.HeapHud().PausePanel();
  EXPECT_FALSE(game.HeapHud().CountdownRunning());
  const int paused = game.HeapHud().Seconds();
  game.Advance(3.0);
  EXPECT_EQ(game.HeapHud().Seconds(), paused);
  UIManager::Instance().HidePanel(UIType::PAUSE, false);
  level_flow::ResumeClock();
  EXPECT_TRUE(game.HeapHud().CountdownRunning());
  EXPECT_TRUE(game.TapsAllowed());
}

// Empty tray: the magnet takes three objects of the first target kind, which merge.
TEST_F(HeapGame, TheMagnetTakesAWholeSetIntoAnEmptyTray) {
  StartAndDrop(12);
  const int kind = Controller().SortidList.front();
  const int before = Left(kind);
  ASSERT_GE(before, 3);
  EventManager<Skill>::PostNotification(Skill::Skill_Citie, nullptr);
  EXPECT_EQ(Left(kind), before - 3);
  EXPECT_TRUE(game.HeapTrayKinds().empty()) << "the three merged";
}

// Level 4's first play: the magnet's guide waits over a still clock; its button gives the magnet,
// uses one on the heap and starts this mode's clock at the level's time.
TEST_F(HeapGame, TheMagnetGuideUsesTheMagnetOnTheHeapAndStartsItsClock) {
  engine::Prefs::DeleteKey(keys::LevelGuide(4));
  StartAndDrop(4, true);
  GameSceneUI& hud = game.HeapHud();
  ASSERT_TRUE(hud.GuideShown());
  EXPECT_FALSE(game.TapsAllowed());
  const int kind = Controller().SortidList.front();
  const int before = Left(kind);
  game.Advance(1.2);  // the guide's button pops in
  hud.GuideButtonOpen();
  EXPECT_EQ(Left(kind), before - 3);
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_TRUE(hud.CountdownRunning());
  const auto* record = game.Manager().jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(4));
  ASSERT_TRUE(record && *record);
  EXPECT_EQ(hud.Seconds(), (*record)->LevelTime);
}

// Pre-level boosters chosen for a heap level reach it when it opens: the clock's ten seconds on
// this mode's clock and the lightning on its filler kinds.
TEST_F(HeapGame, PreLevelBoostersActOnTheHeapLevel) {
  Start(2);
  game.Manager().model_1_ReadyStartProGame = {1, 1, 0};
  StartAndDrop(12);
  const auto* record = game.Manager().jsonList->JsongLevelDataDic.Find(JsonList::LevelKey(12));
  ASSERT_TRUE(record && *record);
  game.Advance(1.5);                                   // the clock's count-up and restart
  const int expected = (*record)->LevelTime + 10 - 2;  // about two seconds have gone by since it opened
  EXPECT_NEAR(game.HeapHud().Seconds(), expected, 1);
  int total = 0, left = 0;
  for (int n : Controller().NumList) total += n;
  for (int n : Controller().SortCurNum) left += n;
  for (int n : Controller().OtherCurNum) left += n;
  EXPECT_EQ(left, total - 3) << "the lightning took three";
}
