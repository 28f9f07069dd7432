// Hearts: spent by a level start, one back every 300 s of real time, infinite hearts, the heart
// shop, and the settlement of the time the game was closed.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/screens/home/HeartShopPanel.h"
#include "tests/engine/net/DevServerProcess.h"
#include "tests/game/screens/level/LevelEndGame.h"

namespace {

class HeartsTest : public LevelEndGame {
 protected:
  explicit HeartsTest(float dt = 0.1f) : LevelEndGame(dt) {}

  static constexpr int kLastSettled = 200'000'000;  // a stored time stamp

  GamePlayController& Controller() { return game.Controller(); }

  // Stores hearts as a closed game would have left them, `offline` seconds ago on the device
  // clock, and launches the game again.
  void Launch(int hearts, int owed, int offline, int infinite = 0) {
    if (game.Engine().scenes().Find("GameManager")) Relaunched();
    engine::Prefs::SetInt("CurrentEnergy", hearts);
    engine::Prefs::SetInt("CDSeconds", owed);
    engine::Prefs::SetInt("InfiniteSeconds", infinite);
    engine::Prefs::SetInt("Be_OnlineTimeStamp", kLastSettled);
    DeviceClock::Set(DataManager::TimeStampToTime(kLastSettled + offline));
    Boot();
    for (int i = 0; i < 20 && !Controller().OfflineTimeSettled(); ++i) game.Advance(0.25);
    ASSERT_TRUE(Controller().OfflineTimeSettled());
  }
};

// The shop's videos play on the game's own frame rate.
class HeartShopTest : public HeartsTest {
 protected:
  HeartShopTest() : HeartsTest(1.0f / 60.0f) {}
  HeartShopPanel* Shop() const { return Ui().GetPanel<HeartShopPanel>(UIType::HEARTSHOP); }
};

TEST_F(HeartsTest, OneStartCountsDownFiveMinutesToFull) {
  Launch(5, 0, 10);
  ASSERT_TRUE(Controller().SpendEnergy());
  EXPECT_EQ(Save().CurrentEnergy, 4);
  Controller().RecoverEnergy();
  EXPECT_EQ(Controller().CDTimetTxt, "05:00");
  game.Advance(60.0);
  EXPECT_EQ(Controller().CDTimetTxt, "04:00");
  // The countdown counts whole seconds left: the heart is back as it reaches 00:00.
  game.Advance(238.5);
  EXPECT_EQ(Save().CurrentEnergy, 4);
  EXPECT_EQ(Controller().CDTimetTxt, "00:01");
  game.Advance(1.5);
  EXPECT_EQ(Save().CurrentEnergy, 5);
  EXPECT_EQ(Controller().CDTimetTxt, "Full");
  EXPECT_FALSE(Save().Is_EnergyCD);
  game.Advance(400.0);
  EXPECT_EQ(Save().CurrentEnergy, 5);
  EXPECT_EQ(Relaunched().CurrentEnergy, 5);
}

TEST_F(HeartsTest, EachFurtherHeartTakesAnotherFiveMinutes) {
  Launch(5, 0, 10);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Controller().SpendEnergy());
  EXPECT_EQ(Save().CurrentEnergy, 2);
  EXPECT_EQ(Save().CDSeconds, 900);
  game.Advance(298.5);
  EXPECT_EQ(Save().CurrentEnergy, 2);
  game.Advance(1.0);
  EXPECT_EQ(Save().CurrentEnergy, 3);
  game.Advance(298.0);
  EXPECT_EQ(Save().CurrentEnergy, 3);
  game.Advance(1.0);
  EXPECT_EQ(Save().CurrentEnergy, 4);
  EXPECT_EQ(Relaunched().CurrentEnergy, 4);
}

struct OfflineCase {
  int hearts, owed, offline;
  int heartsAfter, owedAfter, nextHeart;  // nextHeart 0: no countdown
};

TEST_F(HeartsTest, LaunchTurnsTheOfflineTimeIntoHearts) {
  for (const OfflineCase c : {OfflineCase{2, 900, 1000, 5, 0, 0},
                              {3, 600, 100, 3, 500, 200},
                              {5, 0, 100000, 5, 0, 0},
                              {0, 1500, 610, 2, 890, 290}}) {
    Launch(c.hearts, c.owed, c.offline);
    EXPECT_EQ(Save().CurrentEnergy, c.heartsAfter) << c.hearts << " hearts, " << c.offline << " s";
    EXPECT_EQ(Save().CDSeconds, c.owedAfter);
    EXPECT_EQ(Save().NextEnergySeconds, c.nextHeart);
    EXPECT_EQ(Save().Is_EnergyCD, c.nextHeart != 0);
    if (c.nextHeart == 0) continue;
    game.Advance(c.nextHeart - 2.0);  // half a second has passed since the launch
    EXPECT_EQ(Save().CurrentEnergy, c.heartsAfter);
    game.Advance(1.0);
    EXPECT_EQ(Save().CurrentEnergy, c.heartsAfter + 1);
  }
}

TEST_F(HeartsTest, ClockMovedBackCountsAsNoTime) {
  Launch(2, 900, -5000, 600);
  EXPECT_EQ(Save().CurrentEnergy, 2);
  EXPECT_EQ(Save().CDSeconds, 900);
  EXPECT_EQ(Save().InfiniteSeconds, 600);
  EXPECT_TRUE(Save().IsInfiniteEnergy);
  // Stored values out of range are brought back into it.
  Launch(9, 0, -10);
  EXPECT_EQ(Save().CurrentEnergy, 5);
  Launch(-3, 0, 0);
  EXPECT_GE(Save().CurrentEnergy, 0);
  EXPECT_LE(Save().CurrentEnergy, 5);
}

TEST_F(HeartsTest, AStampFarAheadOfEveryClockIsNotKeptForGood) {
  // A clock a little behind keeps the later stamp; one 40 days behind means the stamp came from
  // a bad clock (a server's "2100"), and keeping it would count no time for decades.
  for (const auto& [offline, stampAfter] : {std::pair{-5000, kLastSettled}, {-40 * 86400, kLastSettled - 40 * 86400}}) {
    Launch(2, 900, offline);
    EXPECT_EQ(Save().CurrentEnergy, 2) << offline;
    EXPECT_EQ(DataManager::TimeToTimeStamp(Save().Be_OnlineTime), stampAfter) << offline;
  }
}

TEST_F(HeartsTest, InfiniteHeartsCostNothingAndRunOutWhileClosed) {
  Launch(3, 600, 0);
  Controller().SaveRewardData(2, 15);
  EXPECT_TRUE(Save().IsInfiniteEnergy);
  EXPECT_EQ(Save().InfiniteSeconds, 900);
  const float started = Save().InGameEnergyInfinite_Time;
  game.Advance(5.0);
  Controller().SaveRewardData(2, 15);
  EXPECT_EQ(Save().InfiniteSeconds, 1800);
  EXPECT_EQ(Save().InGameEnergyInfinite_Time, started);
  ASSERT_TRUE(Controller().SpendEnergy());
  EXPECT_EQ(Save().CurrentEnergy, 3);
  EXPECT_EQ(Save().CDSeconds, 600);

  Launch(3, 600, 1000, 1800);
  EXPECT_TRUE(Save().IsInfiniteEnergy);
  EXPECT_EQ(Save().InfiniteSeconds, 800);
  Launch(3, 0, 900, 800);
  EXPECT_FALSE(Save().IsInfiniteEnergy);
  EXPECT_EQ(Save().InfiniteSeconds, 0);
}

TEST_F(HeartsTest, VideoHeartNeverMakesASixth) {
  Launch(5, 0, 10);
  ASSERT_TRUE(Controller().SpendEnergy());
  game.Advance(100.0);
  Controller().GrantEnergy();
  EXPECT_EQ(Save().CurrentEnergy, 5);
  EXPECT_FALSE(Save().Is_EnergyCD);
  game.Advance(300.0);
  EXPECT_EQ(Save().CurrentEnergy, 5);
  Controller().GrantEnergy();
  EXPECT_EQ(Save().CurrentEnergy, 5);
  // The next start counts down afresh.
  ASSERT_TRUE(Controller().SpendEnergy());
  game.Advance(300.5);
  EXPECT_EQ(Save().CurrentEnergy, 5);
}

// Hearts from one play to the next: the device clock runs with the game's, and the time closed
// counts from the moment the play ended.
class PlayThenRelaunchTest : public HeartsTest {
 protected:
  void LaunchWith(int hearts, int owed) {
    if (game.Engine().scenes().Find("GameManager")) Relaunched();
    engine::Prefs::SetInt("CurrentEnergy", hearts);
    engine::Prefs::SetInt("CDSeconds", owed);
    engine::Prefs::SetInt("InfiniteSeconds", 0);
    engine::Prefs::SetInt("Be_OnlineTimeStamp", kLastSettled);
    launchedAt_ = DataManager::TimeStampToTime(kLastSettled);
    BootAndSettle();
  }
  // Quits, leaves the game closed for `offline` seconds and launches it again.
  void RelaunchAfter(int offline) {
    const DateTime quitAt = DeviceClock::Now();
    Relaunched();
    launchedAt_ = quitAt + std::chrono::seconds(offline);
    BootAndSettle();
  }
  void BootAndSettle() {
    DeviceClock::Set([at = launchedAt_] {
      const double played = engine::Engine::Exists() ? engine::Time::realtimeSinceStartup() : 0.0;
      return at + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(played));
    });
    Boot();
    for (int i = 0; i < 40 && !Controller().OfflineTimeSettled(); ++i) game.Advance(0.25);
    ASSERT_TRUE(Controller().OfflineTimeSettled());
  }

 private:
  DateTime launchedAt_{};
};

struct PlayCase {
  const char* what;
  int hearts, owed;  // stored at the first launch
  double playBefore;
  bool spend;
  int grantMinutes;  // infinite hearts granted then
  double playAfter;
  int offline;  // seconds closed before the next launch
  int heartsAfter, nextHeart, infiniteLeft;
};

TEST_F(PlayThenRelaunchTest, ClosedTimeCountsFromTheEndOfThePlay) {
  for (const PlayCase c : {
           PlayCase{"a heart spent 5 s before quitting", 5, 0, 595, true, 0, 5, 0, 4, 295, 0},
           PlayCase{"a heart regained in play", 3, 600, 310, false, 0, 0, 0, 4, 290, 0},
           PlayCase{"closed after part of a countdown", 3, 600, 100, false, 0, 0, 250, 4, 250, 0},
           PlayCase{"ten minutes of play, a spend, five minutes closed", 2, 900, 590, true, 0, 5, 300, 3, 5, 0},
           PlayCase{"infinite hearts granted late in a play", 5, 0, 600, false, 10, 60, 0, 5, 0, 540},
           PlayCase{"infinite hearts running down while closed", 5, 0, 600, false, 10, 60, 500, 5, 0, 40},
           PlayCase{"infinite hearts running out while closed", 5, 0, 600, false, 10, 60, 600, 5, 0, 0},
       }) {
    SCOPED_TRACE(c.what);
    LaunchWith(c.hearts, c.owed);
    game.Advance(c.playBefore);
    if (c.spend) {
      ASSERT_TRUE(Controller().SpendEnergy());
    }
    if (c.grantMinutes) Controller().SaveRewardData(2, c.grantMinutes);
    game.Advance(c.playAfter);
    RelaunchAfter(c.offline);
    EXPECT_EQ(Save().CurrentEnergy, c.heartsAfter);
    // Each launch takes a moment of its own before it settles.
    EXPECT_NEAR(Save().NextEnergySeconds, c.nextHeart, 2);
    EXPECT_EQ(Save().Is_EnergyCD, c.nextHeart != 0);
    EXPECT_NEAR(Controller().InfiniteSecondsLeft(), c.infiniteLeft, 2);
    EXPECT_EQ(Save().IsInfiniteEnergy, c.infiniteLeft != 0);
  }
}

TEST_F(PlayThenRelaunchTest, InfiniteHeartsEndByTheClockInPlay) {
  LaunchWith(5, 0);
  Controller().SaveRewardData(2, 1);
  game.Advance(30.0);
  ASSERT_TRUE(Controller().SpendEnergy());
  EXPECT_EQ(Save().CurrentEnergy, 5);
  game.Advance(31.0);
  EXPECT_FALSE(Save().IsInfiniteEnergy);
  ASSERT_TRUE(Controller().SpendEnergy());
  EXPECT_EQ(Save().CurrentEnergy, 4);
}

// A time server that never answers: the settlement waits for the request to time out, and a
// heart spent meanwhile stays spent.
TEST_F(PlayThenRelaunchTest, AHeartSpentBeforeTheSettlementIsNotRefunded) {
  DevServerProcess server({"--fault", "stall"});
  ASSERT_TRUE(server.running());
  AppConfig c = AppConfig::Get();
  c.timeUrl = server.Url("/terms.txt");
  AppConfig::Set(c);
  engine::Prefs::SetInt("CurrentEnergy", 2);
  engine::Prefs::SetInt("CDSeconds", 900);
  engine::Prefs::SetInt("InfiniteSeconds", 0);
  engine::Prefs::SetInt("Be_OnlineTimeStamp", kLastSettled);
  DeviceClock::Set(DataManager::TimeStampToTime(kLastSettled + 2000));
  Boot();
  ASSERT_FALSE(Controller().OfflineTimeSettled());
  ASSERT_TRUE(Controller().SpendEnergy());
  for (int i = 0; i < 40 && !Controller().OfflineTimeSettled(); ++i) game.Advance(0.25);
  ASSERT_TRUE(Controller().OfflineTimeSettled());
  // The closed time filled the hearts; the level start after the launch took one of them.
  EXPECT_EQ(Save().CurrentEnergy, 4);
  EXPECT_EQ(Save().CDSeconds, 300);
  EXPECT_EQ(Save().NextEnergySeconds, 300);
}

TEST_F(HeartShopTest, ShopVideoFromTheHeartsButtonAddsAHeart) {
  Launch(3, 600, 0);
  Ui().ShowPanel<HeartShopPanel>(UIType::HEARTSHOP, true, [](HeartShopPanel* p) { p->IsBtnClickHeartShop = true; });
  game.Advance(0.5);
  EXPECT_EQ(Shop()->HeartNum->text, "3");
  game.Press(Shop()->VideoButton.get());
  WatchVideo();
  EXPECT_EQ(Save().CurrentEnergy, 4);
  EXPECT_TRUE(Ui().IsActive(UIType::HEARTSHOP));  // not full yet: it stays
  EXPECT_EQ(Relaunched().CurrentEnergy, 4);
}

TEST_F(HeartShopTest, ShopVideoAfterALevelStartsTheLevelWithoutAHeart) {
  Launch(1, 1200, 0);
  Start(3);
  game.Hud().InitializeTimer(1);
  game.Advance(1.5);
  CloseHouseAd();
  ASSERT_TRUE(Ui().IsActive(UIType::GAMEOVER));
  game.Press(Panel()->RetryBtn.get());
  game.Advance(0.5);
  EXPECT_EQ(Save().CurrentEnergy, 0);
  ASSERT_FALSE(Ui().IsActive(UIType::GAMEOVER));
  // Out of hearts now: the next try goes through the shop.
  game.Hud().InitializeTimer(1);
  game.Advance(1.5);
  CloseHouseAd();
  game.Press(Panel()->RetryBtn.get());
  game.Advance(0.5);
  ASSERT_TRUE(Ui().IsActive(UIType::HEARTSHOP));
  EXPECT_FALSE(game.TapsAllowed());
  game.Press(Shop()->VideoButton.get());
  WatchVideo();
  EXPECT_FALSE(Ui().IsActive(UIType::HEARTSHOP));
  EXPECT_EQ(Save().CurrentEnergy, 0);
  EXPECT_EQ(Save().CurLevelID, 3);
  EXPECT_TRUE(game.TapsAllowed());
  EXPECT_FALSE(game.Manager().LevelDecided());
}

}  // namespace
