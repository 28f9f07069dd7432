// The home after a won level: the stars fill the star chest, the collected items fly to the
// collection track, the star chest and the level chest open when due, and the start dialog ends
// it; all once per level end.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsPanel.h"
#include "game/ads/OurAdsManager.h"
#include "game/screens/home/RewardPanel.h"
#include "tests/game/screens/home/HomeGame.h"

namespace {

// The game's own frame rate: the level is played to its end first.
class ChestsTest : public HomeGame {
 protected:
  ChestsTest() : HomeGame(1.0f / 60.0f) {}
  // Steps frames until `done`, for at most `seconds`.
  bool WaitFor(const std::function<bool()>& done, double seconds = 20.0) {
    for (double t = 0; t < seconds; t += game.dt()) {
      if (done()) return true;
      game.Frame();
    }
    return done();
  }
  bool Open(UIType type) const { return Ui().IsActive(type); }
  RewardPanel* Chest(UIType type) const { return Ui().GetPanel<RewardPanel>(type); }
  void CloseChest(UIType type, bool byTap = true) {
    ASSERT_TRUE(WaitFor([&] { return Chest(type)->Is_Can_ClossReward; }));
    game.Press(byTap ? Chest(type)->TapButton.get() : Chest(type)->ExitButton.get());
    ASSERT_TRUE(WaitFor([&] { return !Open(type); }));
  }
  // The interstitial that comes as a level from 5 on is left: the player watches it and closes it.
  void CloseInterstitial() {
    if (!OurAdsManager::Exists() || !OurAdsManager::Instance().Showing()) return;
    AdsPanel* ad = OurAdsManager::Instance().adsPanel.get();
    ASSERT_TRUE(WaitFor([&] { return ad->closeBtn && ad->closeBtn->activeInHierarchy(); }, 30.0));
    game.Press(ad->closeBtn->GetComponent<engine::ui::Button>());
    ASSERT_TRUE(WaitFor([] { return !AdController::FullScreenAdShowing(); }));
  }
  bool DialogOpens() {
    return WaitFor([&] { return Home().StartPanelOpen(); });
  }

  // The home shown after a won level that reached `level` with this result (the bookkeeping of
  // the level's end has run: the player state holds the new values).
  void ComeHome(int level, Model_2_AfterGameProData d) {
    Ui().HidePanel(UIType::MAIN, false);
    d.Iswin = true;
    if (d.LastLevel == 0) d.LastLevel = d.NextLevel = 1;
    game.Manager().model_2_AfterGameProData = d;
    if (level % 7 == 0) Save().CurLevelItemLevel = level / 7;
    ShowHomeAt(level);
  }
};

// A real level won with plenty of time, the one before a level chest: three stars fill the bar,
// the level chest opens, and closing it opens the dialog.
TEST_F(ChestsTest, AWonLevelFillsTheStarBarOpensTheLevelChestThenTheStartDialog) {
  Start(6);
  ASSERT_TRUE(WinWith(290));
  ASSERT_EQ(Save().CurLevelID, 7);
  game.Press(Panel()->HomeBtn.get());
  ASSERT_TRUE(WaitFor([&] { return Open(UIType::MAIN); }));
  CloseInterstitial();
  EXPECT_TRUE(WaitFor([&] { return Home().ef_star->activeSelf(); }, 1.0));
  EXPECT_EQ(TextOf(Home().ef_star_Txt), "+3");
  ASSERT_TRUE(WaitFor([&] { return Open(UIType::LEVELBOX); }));
  EXPECT_EQ(TextOf(Home().StarBox_Pro_Txt), "3/20");
  EXPECT_FLOAT_EQ(Home().StarBox_Pro->fillAmount, 3.0f / 20.0f);
  // Closing by a tap only once the chest has opened.
  game.Press(Chest(UIType::LEVELBOX)->TapButton.get());
  EXPECT_TRUE(Open(UIType::LEVELBOX));
  CloseChest(UIType::LEVELBOX);
  ASSERT_TRUE(DialogOpens());
  EXPECT_FALSE(Open(UIType::STAR));

  // Shown again (after the heart shop, say), the home replays nothing.
  game.Press(Home().StartPanelCloseButton.get());
  ShowHomeAt(7);
  EXPECT_FALSE(
      WaitFor([&] { return Home().StartPanelOpen() || Open(UIType::LEVELBOX) || Home().ef_star->activeSelf(); }, 6.0));
}

TEST_F(ChestsTest, AStarOverflowOpensTheStarChestOnceAndRefillsTheBar) {
  ArriveHome();
  Save().CurStarItemLevel_Num = 1;
  Save().LastStarItemLevel = 2;
  Model_2_AfterGameProData d;
  d.LastLevelStarItem = 18;
  d.WinStartNum = 3;
  ComeHome(5, d);
  EXPECT_TRUE(Home().NoTouchPanel->activeSelf());
  ASSERT_TRUE(WaitFor([&] { return Open(UIType::STAR); }));
  EXPECT_FALSE(Home().NoTouchPanel->activeSelf());
  const DailyRewardData& r = game.Manager().jsonList->JsonStartRewardDataDic.at(2);
  ASSERT_TRUE(WaitFor([&] { return Chest(UIType::STAR)->one_IMG->gameObject().activeSelf(); }));
  EXPECT_EQ(
      TextOf(Chest(UIType::STAR)->one_IMG->transform().Find("txt")->gameObject().GetComponent<engine::ui::Text>()),
      RewardPanel::AmountText(r.reward, r.rewardNum));
  CloseChest(UIType::STAR);
  ASSERT_TRUE(DialogOpens());
  EXPECT_EQ(TextOf(Home().StarBox_Pro_Txt), "1/20");
  EXPECT_FALSE(Open(UIType::STAR));
}

// Items that fill a stage: the stage's reward comes to the middle, the player taps, the icon
// turns to the next stage's reward and the rest of the items start the next stage.
TEST_F(ChestsTest, ACompletedCollectionStageWaitsForATap) {
  ArriveHome();
  Save().CurCollectItemLevel = 2;
  Save().CurCollectItemLevel_Num = 2;
  Model_2_AfterGameProData d;
  d.LastLevel = 1;  // 5 items
  d.NextLevel = 2;  // 8 items
  d.LastLevelCollectItem = 3;
  d.AddCollectItem = 4;
  d.LastLevelStarItem = 0;
  d.WinStartNum = 2;
  ComeHome(9, d);
  EXPECT_TRUE(WaitFor([&] { return Home().Center_icon->activeSelf(); }, 1.0));
  ASSERT_TRUE(WaitFor([&] { return Home().TapTouchPanel->activeSelf(); }));
  EXPECT_EQ(TextOf(Home().valuetxt), "5/5");
  EXPECT_TRUE(Home().Tap_To_Con->activeSelf());
  // Nothing goes on without the tap.
  EXPECT_FALSE(WaitFor([&] { return Home().StartPanelOpen(); }, 5.0));
  game.Press(Home().TapTouchButton.get());
  ASSERT_TRUE(DialogOpens());
  EXPECT_EQ(Home().R_icon->sprite(), engine::ui::SpriteAtlas::Instance().Find(RewardPanel::RewardSprite(3)));
  EXPECT_EQ(TextOf(Home().valuetxt), "2/8");
  EXPECT_EQ(TextOf(Home().StarBox_Pro_Txt), "2/20");
  EXPECT_FALSE(Home().TapTouchPanel->activeSelf());
}

// The level chest opens after the stars on every seventh level, after the star chest when both
// are due; leaving the star chest by its cross skips it.
TEST_F(ChestsTest, TheLevelChestOpensOnEverySeventhLevel) {
  ArriveHome();
  struct Case {
    int level, starsBefore;
    bool starChest, levelChest, crossOnStar;
  };
  for (const Case c : {Case{7, 0, false, true, false}, Case{14, 0, false, true, false}, Case{8, 0, false, false, false},
                       Case{14, 18, true, true, false}, Case{21, 18, true, false, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", stars " + std::to_string(c.starsBefore));
    Model_2_AfterGameProData d;
    d.LastLevelStarItem = c.starsBefore;
    d.WinStartNum = 3;
    ComeHome(c.level, d);
    if (c.starChest) {
      ASSERT_TRUE(WaitFor([&] { return Open(UIType::STAR); }));
      CloseChest(UIType::STAR, !c.crossOnStar);
    }
    if (c.levelChest) {
      ASSERT_TRUE(WaitFor([&] { return Open(UIType::LEVELBOX); }));
      CloseChest(UIType::LEVELBOX);
    }
    ASSERT_TRUE(DialogOpens());
    EXPECT_FALSE(Open(UIType::LEVELBOX));
    EXPECT_FALSE(Open(UIType::STAR));
    game.Press(Home().StartPanelCloseButton.get());
  }
}

TEST_F(ChestsTest, ALostLevelPlaysNothing) {
  ArriveHome();
  Ui().HidePanel(UIType::MAIN, false);
  game.Manager().model_2_AfterGameProData = Model_2_AfterGameProData{};  // a loss fills in nothing
  ShowHomeAt(7);
  EXPECT_FALSE(WaitFor([&] { return Home().StartPanelOpen() || Open(UIType::LEVELBOX); }, 6.0));
}

TEST_F(ChestsTest, TheInfoPopupsTellTheChestsProgress) {
  ArriveHome();
  Save().CurStarItemLevel_Num = 7;
  ShowHomeAt(7);
  game.Press(Home().StarBoxButton.get());
  EXPECT_TRUE(Home().StarBoxPanel->activeSelf());
  EXPECT_EQ(TextOf(Home().StarBoxPanel_Pro_Txt), "7/20");
  game.Press(Home().StarBoxCloseButton.get());
  EXPECT_FALSE(Home().StarBoxPanel->activeSelf());
  game.Press(Home().LevelBoxButton.get());
  EXPECT_EQ(TextOf(Home().LevelBoxPanel_Pro_Txt), "Level 14");
  game.Press(Home().LevelBoxCloseButton.get());
  EXPECT_FALSE(Home().LevelBoxPanel->activeSelf());
}

TEST(NextLevelChest, IsTheNextMultipleOfSevenAboveTheLevel) {
  for (const auto& [level, chest] : {std::pair{1, 7}, {5, 7}, {6, 7}, {7, 14}, {13, 14}, {14, 21}, {20, 21}})
    EXPECT_EQ(MainPanel::GetNextMultipleOfTen(level), chest) << level;
}

}  // namespace
