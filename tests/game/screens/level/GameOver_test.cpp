// The level-end panel: stars from the time left, the win's bookkeeping, play again, the
// interstitial, and what survives a relaunch.
#include <gtest/gtest.h>

#include <array>

#include "game/play2/Store_Model_2.h"
#include "game/screens/common/ItemShopPanel.h"
#include "game/screens/level/RevivePanel.h"
#include "support/LogCapture.h"
#include "tests/game/screens/level/LevelEndGame.h"

namespace {

// Plays levels headless to a win, a timeout or a declined revive, then checks the level-end panel
// together with the saved player state. The fixture tests enter through Start, which boots the
// game when needed and builds a small designed level. WinWith, a one-second clock or a refused
// revive then ends it. Most bookkeeping checks read the live save first and the state loaded by
// Relaunched afterwards; Relaunched restarts the game, so it comes last in a test.
struct StarCase {
  int levelTime, secondsLeft, stars;
};

TEST(GameOverStars, ThresholdsAreSinglePrecisionShares) {
  // In float, 100 * 0.6f rounds to just above 60, so 60 s misses the third star, while 120 * 0.6f
  // rounds to exactly 72, so 72 s earns it. The lower bounds, 40 of 100 and 48 of 120, come out
  // exact and count as reached.
  for (const StarCase c : {StarCase{100, 61, 3},
                           {100, 60, 2},
                           {100, 40, 2},
                           {100, 39, 1},
                           {120, 72, 3},
                           {120, 48, 2},
                           {120, 47, 1},
                           {100, 0, 1}})
    EXPECT_EQ(GameOverPanel::StarsFor(c.secondsLeft, c.levelTime), c.stars)
        << c.secondsLeft << " s left of " << c.levelTime;
}

class GameOverTest : public LevelEndGame {};

TEST_F(GameOverTest, WinShowsStarsAndAdvancesTheLevelOnce) {
  Start(3, 100);
  // WinWith sets the clock just before the last pick, so 60 of 100 seconds are left: two stars,
  // and 01:00 on the panel.
  ASSERT_TRUE(WinWith(60));
  EXPECT_EQ(Panel()->StarState, "ef_star2");
  EXPECT_EQ(game.Manager().model_2_AfterGameProData.WinStartNum, 2);
  EXPECT_TRUE(game.Manager().model_2_AfterGameProData.Iswin);
  EXPECT_EQ(Panel()->Win_Time_txt->text, "01:00");
  EXPECT_EQ(Save().CurLevelID, 4);
  EXPECT_EQ(Save().CurStarItemLevel_Num, 2);
  EXPECT_FALSE(game.TapsAllowed());

  // Another end posted for the same level changes nothing.
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, nullptr, 1);
  // The repeat is tried on both paths, through the event and by a direct call on the panel.
  Panel()->ShowWinOrFalseUI(true);
  game.Advance(0.5);
  EXPECT_EQ(Save().CurLevelID, 4);
  EXPECT_EQ(Save().CurStarItemLevel_Num, 2);

  const SaveData after = Relaunched();
  EXPECT_EQ(after.CurLevelID, 4);
  EXPECT_EQ(after.CurStarItemLevel_Num, 2);
}

TEST_F(GameOverTest, StarChestPaysAndCarriesTheRest) {
  Start(3, 100);
  // The win adds 3 stars to these 18. The first chest takes 20 of the 21, and 1 is carried into
  // the next.
  Save().CurStarItemLevel_Num = 18;
  Save().CurStarItemLevel = 1;
  const int coins = Save().coin;
  // Held by value because it is read again after Relaunched has restarted the game.
  const DailyRewardData chest = game.Manager().jsonList->JsonStartRewardDataDic.at(1);
  ASSERT_EQ(chest.reward, 1);  // coins
  ASSERT_TRUE(WinWith(90));
  EXPECT_EQ(game.Manager().model_2_AfterGameProData.WinStartNum, 3);
  EXPECT_EQ(Save().CurStarItemLevel, 2);
  EXPECT_EQ(Save().LastStarItemLevel, 1);
  EXPECT_EQ(Save().CurStarItemLevel_Num, 1);
  EXPECT_EQ(Save().coin, coins + chest.rewardNum);
  const SaveData after = Relaunched();
  EXPECT_EQ(after.coin, coins + chest.rewardNum);
  EXPECT_EQ(after.CurStarItemLevel, 2);
  EXPECT_EQ(after.CurStarItemLevel_Num, 1);
}

TEST_F(GameOverTest, LevelChestOpensOnEverySeventhLevel) {
  // The chest goes by the level reached: winning 6 leads to 7 and winning 13 leads to 14, while
  // the win at 8 further down leads to 9 and opens none.
  for (const int level : {6, 13}) {
    Start(level);
    const int chestBefore = Save().CurLevelItemLevel;
    const int coins = Save().coin;
    const std::array<int, 10> skills = Save().Skill_ID_Num;
    // 200 of 300 seconds earns three stars. That is far below the 20 of a star chest, so the coin
    // difference checked for level 6 is the level chest's alone.
    ASSERT_TRUE(WinWith(200)) << level;
    EXPECT_EQ(Save().CurLevelID, level + 1);
    EXPECT_EQ(Save().CurLevelItemLevel, chestBefore + 1) << level;
    // The first chest pays 50 coins, the second an undo.
    if (level == 6) {
      EXPECT_EQ(Save().coin, coins + 50);
    } else {
      EXPECT_EQ(Save().Skill_ID_Num[4], skills[4] + 1);
    }
  }
  Start(8);
  const int chest = Save().CurLevelItemLevel;
  ASSERT_TRUE(WinWith(200));
  EXPECT_EQ(Save().CurLevelItemLevel, chest);
  EXPECT_EQ(Relaunched().CurLevelItemLevel, chest);
}

TEST_F(GameOverTest, StreakGrowsFromLevelTwentyUpToThree) {
  struct Case {
    int level, before, after;
  };
  // Level 19 is the last that leaves the streak alone and level 20 the first that raises it; the
  // case at level 30 begins at the cap of 3 and must stay there.
  for (const Case c : {Case{19, 0, 0}, {20, 0, 1}, {25, 2, 3}, {30, 3, 3}}) {
    Start(c.level);
    // Set after Start and for each case, so the streak left by the case before does not count.
    Save().CurRoyalRushLevel = c.before;
    ASSERT_TRUE(WinWith(200)) << c.level;
    EXPECT_EQ(Save().CurRoyalRushLevel, c.after) << c.level;
  }
  EXPECT_EQ(Relaunched().CurRoyalRushLevel, 3);
}

TEST_F(GameOverTest, CollectionStageCompletesAndCarriesTheOverflow) {
  Start(3);
  const auto& stage = game.Manager().jsonList->JsonCollectItemDataDic.at(1);
  ASSERT_GT(stage.itemNum, 1);
  Save().CurCollectItemLevel = 1;
  // One item short of the stage: the 3 collected complete it with 1 and carry 2 into stage 2.
  Save().CurCollectItemLevel_Num = stage.itemNum - 1;
  game.Manager().model_2_GameProData.CollectItem = 3;
  const int total = Save().CurCollectItemNum;
  const int coins = Save().coin;
  ASSERT_EQ(stage.reward, 1);  // coins
  ASSERT_TRUE(WinWith(200));
  EXPECT_EQ(Save().coin, coins + stage.rewardNum);
  const auto& after = game.Manager().model_2_AfterGameProData;
  EXPECT_TRUE(Panel()->TimeAndCollect->activeSelf());
  EXPECT_EQ(Panel()->Win_TimeAndCollect_Collect_txt->text, "X3");
  EXPECT_EQ(after.LastLevel, 1);
  EXPECT_EQ(after.AddCollectItem, 3);
  EXPECT_EQ(after.NextLevel, 2);
  EXPECT_EQ(Save().CurCollectItemLevel, 2);
  EXPECT_EQ(Save().CurCollectItemLevel_Num, 2);
  // The running total is not reset with the stage; it grows by all 3 items while the stage count
  // restarts at 2.
  EXPECT_EQ(Save().CurCollectItemNum, total + 3);
  const SaveData relaunched = Relaunched();
  EXPECT_EQ(relaunched.CurCollectItemLevel, 2);
  EXPECT_EQ(relaunched.CurCollectItemNum, total + 3);
}

// From level 5 on (a win at 4 makes it 5), the interstitial comes as the player leaves the
// panel, by Next or Home, never while the result is on screen.
// Mend: the lose panel says why the level was lost, and its advice names only what the player
// has at that level (extra time from level 18, the lightning from level 10).
TEST_F(GameOverTest, TheLosePanelSaysWhyAndWhatMayHelp) {
  struct Case {
    int level;
    bool byTime;
    const char* reason;
  };
  // Each cause of loss is tried below and above the level of its booster, so both the plain advice
  // and the booster advice are read.
  for (const Case c : {Case{6, true, "Time's up!\nTap quickly: three of a kind clear the tray."},
                       {20, true, "Time's up!\nTake extra time for the next try."},
                       {3, false, "The tray is full!\nPick what matches the tray first."},
                       {12, false, "The tray is full!\nA lightning clears a match first."}}) {
    if (c.byTime) {
      Start(c.level);
      game.Hud().InitializeTimer(1);
      game.Advance(1.5);
    } else {
      // 18 objects of six kinds, since the default six objects never fill the tray.
      Start(c.level, 300, 18, 6);
      ASSERT_TRUE(FillTray());
      game.Advance(Store_Model_2::kReviveDelay + 0.5);
      ASSERT_TRUE(Ui().IsActive(UIType::REVIVE));
      // A full tray alone does not lose the level; refusing the revive does.
      game.Press(Ui().GetPanel<RevivePanel>(UIType::REVIVE)->CloseBtn.get());
      game.Advance(1.5);
    }
    ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER)) << c.level;
    EXPECT_EQ(Panel()->FalseReason->text, c.reason) << c.level;
    CloseHouseAd();
  }
}

// A loss, by the clock running out or by a declined revive, opens the level-end panel once, with
// its opening animation.
TEST_F(GameOverTest, ALossOpensThePanelOnceWithItsAnimation) {
  for (const bool byTime : {true, false}) {
    // A new capture for each pass, so a message logged in the first cannot fail the second.
    const LogCapture log;
    if (byTime) {
      Start(6, 2);  // a two-second level
    } else {
      Start(3, 300, 18, 6);
      ASSERT_TRUE(FillTray());
      game.Advance(Store_Model_2::kReviveDelay + 0.5);
      ASSERT_TRUE(Ui().IsActive(UIType::REVIVE));
      game.Press(Ui().GetPanel<RevivePanel>(UIType::REVIVE)->CloseBtn.get());
    }
    // Steps single frames, at most 300 (5 s at 60 a second), and stops on the first that finds the
    // panel active. A longer advance could run past the opening animation and miss the alpha below
    // 1.
    for (int i = 0; i < 300 && !Ui().IsActive(UIType::GAMEOVER); ++i) game.Frame();
    ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER)) << (byTime ? "time" : "revive");
    EXPECT_LT(Panel()->canvasGroup->alpha, 1.0f) << (byTime ? "time" : "revive");
    EXPECT_TRUE(Panel()->FalseUI->activeSelf());
    // Start clears the probe, so the single 0 is this pass's loss, posted once.
    EXPECT_EQ(probe()->results, std::vector<int>{0});
    EXPECT_FALSE(log.Contains("shown again")) << log.joined();
    game.Advance(0.5);
    EXPECT_FLOAT_EQ(Panel()->canvasGroup->alpha, 1.0f);
    CloseHouseAd();
  }
}

TEST_F(GameOverTest, InterstitialFromLevelFiveOnLeaving) {
  struct Case {
    int level;
    bool win, home, interstitial;
  };
  // The level after the result decides: a win at 4 counts as 5 and shows the ad, a loss at 4 stays
  // at 4 and does not, and a win at 3 reaches only 4.
  for (const Case c : {Case{4, true, false, true},
                       {4, false, true, false},
                       {3, true, true, false},
                       {6, false, true, true},
                       {6, true, true, true}}) {
    Start(c.level);
    // A set callback is the sign that an interstitial was asked for, so one left by an earlier
    // case has to go first.
    AdController::Instance()->actionInterFun = nullptr;
    if (c.win)
      ASSERT_TRUE(WinWith(200));
    else
      game.Hud().InitializeTimer(1), game.Advance(1.5);
    ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER));
    EXPECT_EQ(Panel()->FalseUI->activeSelf(), !c.win);
    game.Advance(1.0);
    EXPECT_FALSE(static_cast<bool>(AdController::Instance()->actionInterFun)) << c.level << c.win;
    if (c.home)
      Panel()->ContinueBtn();
    else
      Panel()->AgainGame_Model2();
    // Read straight after the button, before time runs on and the ad is closed.
    EXPECT_EQ(static_cast<bool>(AdController::Instance()->actionInterFun), c.interstitial) << c.level << c.win;
    game.Advance(0.5);
    CloseHouseAd();
  }
}

TEST_F(GameOverTest, PlayAgainSpendsAHeartAndTakesTheChosenBoosters) {
  Start(20);
  Save().ProSkill_Clock_ItemNum = 2;
  game.Hud().InitializeTimer(1);
  game.Advance(1.5);
  CloseHouseAd();
  ASSERT_TRUE(Panel()->FalseUI->activeSelf());
  game.Press(Panel()->Gird_Clock_Btn->GetComponent<engine::ui::Button>());
  EXPECT_TRUE(Panel()->Gird_Clock_Btn_Use);
  // Read after the loss, so that only the heart taken by the retry is counted.
  const int hearts = Save().CurrentEnergy;
  game.Press(Panel()->RetryBtn.get());
  game.Advance(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::GAMEOVER));
  EXPECT_EQ(Save().CurLevelID, 20);  // the same level after a loss
  EXPECT_EQ(Save().CurrentEnergy, hearts - 1);
  EXPECT_EQ(Save().ProSkill_Clock_ItemNum, 1);
  // The chosen clock leaves the stock, 2 to 1, and is handed to the new start.
  EXPECT_EQ(game.Manager().model_2_ReadyStartProGame.ReadyClockNum, 1);
  EXPECT_TRUE(game.TapsAllowed());
  const SaveData after = Relaunched();
  EXPECT_EQ(after.CurrentEnergy, hearts - 1);
  EXPECT_EQ(after.ProSkill_Clock_ItemNum, 1);
}

TEST_F(GameOverTest, ABoosterNoneOwnedOpensTheItemShopAndItsCloseLetsNoPickThrough) {
  Start(20);
  // With none in stock, the tile shows its buy mark and a press leads to the shop instead of
  // choosing the booster.
  Save().ProSkill_Light_ItemNum = 0;
  game.Hud().InitializeTimer(1);
  game.Advance(1.5);
  CloseHouseAd();
  ASSERT_TRUE(Panel()->FalseUI->activeSelf());
  EXPECT_TRUE(Panel()->Gird_Light_Btn->transform().Find("lock/buy")->gameObject().activeSelf());
  game.Press(Panel()->Gird_Light_Btn->GetComponent<engine::ui::Button>());
  ASSERT_TRUE(Ui().IsActive(UIType::ITEMSHOP));
  EXPECT_FALSE(Panel()->Gird_Light_Btn_Use);
  Ui().GetPanel<ItemShopPanel>(UIType::ITEMSHOP)->ClossBtn();
  game.Advance(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::ITEMSHOP));
  EXPECT_TRUE(Ui().IsActive(UIType::GAMEOVER));
  // Closing the shop during a running level gives the taps back; here the level is already
  // decided, so they must stay off.
  EXPECT_FALSE(game.TapsAllowed());
}

TEST_F(GameOverTest, PlayAgainWithoutHeartsOpensTheShopAndStartsNothing) {
  Start(3);
  ASSERT_TRUE(WinWith(200));
  // Emptied only after the win, so the press on Next is what meets the lack of hearts.
  Save().CurrentEnergy = 0;
  game.Press(Panel()->NextBtn.get());
  game.Advance(0.5);
  EXPECT_TRUE(Ui().IsActive(UIType::HEARTSHOP));
  EXPECT_FALSE(Ui().IsActive(UIType::GAMEOVER));
  EXPECT_EQ(Save().CurrentEnergy, 0);
  // The refused start costs no progress: the win at 3 still counts and level 4 is waiting.
  EXPECT_EQ(Save().CurLevelID, 4);
  EXPECT_FALSE(game.TapsAllowed());
}

}  // namespace
