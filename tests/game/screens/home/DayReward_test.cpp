// The daily chest: offered on the first launch of a calendar day, claimed once, paying the seven
// records of the week in turn; the date moved back and forth, missed days, midnight while the
// game is open, and the chest panel's closing.
#include <chrono>

#include "game/data/JsonList.h"
#include "game/screens/home/RewardPanel.h"
#include "tests/game/screens/home/HomeGame.h"

namespace {

using std::chrono::hours;
using std::chrono::minutes;

class DayRewardTest : public HomeGame {
 protected:
  // Launches the game on `day` of December 2026 at `time` and goes to the home. The device clock
  // runs on with the game's clock.
  void LaunchOn(int day, std::chrono::minutes time = hours(10)) {
    if (game.Engine().scenes().Find("GameManager")) Relaunched();
    const DateTime at{date::local_days{date::year{2026} / 12 / day} + time};
    DeviceClock::Set([at] {
      const double played = engine::Engine::Exists() ? engine::Time::realtimeSinceStartup() : 0.0;
      return at + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(played));
    });
    ArriveHome();
  }

  bool Offered() const { return Home().DayReward_Claim->activeSelf() && Home().DayReward_Guangxiao->activeSelf(); }
  void Claim() { game.Press(Home().DayRewardButton.get()); }
  RewardPanel* Chest() const { return Ui().GetPanel<RewardPanel>(UIType::REWARD); }
  const DailyRewardData& Record(int day) const { return game.Manager().jsonList->JsonDailyRewardDataDic.at(day); }

  // Tenth-second frames run the game's own clock at half speed (a frame counts at most 50 ms).
  void Wait(double gameSeconds) { game.Advance(gameSeconds * 2.0); }
  // Waits for the chest to open and closes it with a tap.
  void TapChestClosed() {
    Wait(2.0);
    game.Press(Chest()->TapButton.get());
    Wait(0.5);
  }
};

TEST_F(DayRewardTest, SevenDaysInARowPayTheWeekThenItStartsAgain) {
  for (int i = 0; i < 8; ++i) {
    LaunchOn(1 + i);
    const int day = i % 7 + 1;
    ASSERT_TRUE(Offered()) << "launch " << i;
    const int coins = Save().coin;
    Claim();
    EXPECT_EQ(Save().DayRewardDay, day);
    EXPECT_TRUE(Save().Is_Accept_DayReward);
    const DailyRewardData& r = Record(day);
    EXPECT_EQ(Save().coin, coins + r.coin + (r.reward == 1 ? r.rewardNum : 0)) << "day " << day;
    ASSERT_TRUE(Ui().IsActive(UIType::REWARD));
    EXPECT_FALSE(Offered());
    Wait(2.0);
    EXPECT_EQ(TextOf(Chest()->two_IMG_L->transform().Find("txt")->gameObject().GetComponent<engine::ui::Text>()),
              "x" + std::to_string(r.coin));
    EXPECT_EQ(TextOf(Chest()->two_IMG_R->transform().Find("txt")->gameObject().GetComponent<engine::ui::Text>()),
              RewardPanel::AmountText(r.reward, r.rewardNum));
    game.Press(Chest()->TapButton.get());
    Wait(0.5);
    EXPECT_FALSE(Ui().IsActive(UIType::REWARD));
    // The same day again pays nothing.
    const int after = Save().coin;
    Claim();
    EXPECT_EQ(Save().coin, after);
    EXPECT_FALSE(Ui().IsActive(UIType::REWARD));
  }
}

// Only a later date is a new day; missed days do not reset the week.
TEST_F(DayRewardTest, TheDateMovedBackAndForthPaysOncePerNewDay) {
  LaunchOn(10);
  Claim();
  TapChestClosed();
  ASSERT_EQ(Save().DayRewardDay, 1);
  struct Case {
    int day;
    bool offered;
  };
  for (const Case c : {Case{9, false}, Case{10, false}, Case{3, false}, Case{10, false}, Case{15, true}}) {
    LaunchOn(c.day);
    EXPECT_EQ(Offered(), c.offered) << "December " << c.day;
    EXPECT_EQ(Save().DayRewardDay, 1);
  }
  Claim();
  EXPECT_EQ(Save().DayRewardDay, 2);
  // Back to an earlier date after the claim: nothing more.
  TapChestClosed();
  LaunchOn(12);
  EXPECT_FALSE(Offered());
}

TEST_F(DayRewardTest, MidnightWhileOpenOffersTheNextChest) {
  LaunchOn(20, hours(23) + minutes(30));
  EXPECT_EQ(TextOf(Home().DayTimetext), "00:29");  // 29 minutes and some seconds to go
  Claim();
  TapChestClosed();
  EXPECT_FALSE(Offered());
  // The day clock runs on real seconds.
  game.Advance(25 * 60);
  EXPECT_EQ(TextOf(Home().DayTimetext), "00:04");
  EXPECT_FALSE(Offered());
  game.Advance(5 * 60);
  EXPECT_TRUE(Offered());
  EXPECT_EQ(TextOf(Home().DayTimetext), "23:59");
  // Half an hour without a network here: the offline notice may have come up over the home.
  Ui().HidePanel(UIType::OFFNET, false);
  Claim();
  EXPECT_EQ(Save().DayRewardDay, 2);
}

TEST_F(DayRewardTest, AStoredDayOutsideTheWeekWrapsIntoIt) {
  int day = 1;
  for (const auto& [stored, next] : {std::pair{12, 6}, {7, 1}, {-1, 7}, {0, 1}}) {
    if (day > 1) Relaunched();  // the quit stores the day in play; this one is set on disk after it
    engine::Prefs::SetInt("DayRewardDay", stored);
    LaunchOn(day++);
    Claim();
    EXPECT_EQ(Save().DayRewardDay, next) << stored;
  }
}

// The claim is stored before the chest shows: a relaunch on the same day offers nothing more.
TEST_F(DayRewardTest, TheClaimIsStoredBeforeTheChestOpens) {
  LaunchOn(5);
  Claim();
  EXPECT_EQ(engine::Prefs::GetInt("Is_Accept_DayReward", 0), 1);
  LaunchOn(5);  // quit with the chest still open
  EXPECT_FALSE(Offered());
  EXPECT_EQ(Save().DayRewardDay, 1);
}

// A tap closes the chest only once it has opened; the exit cross closes it at any time.
TEST_F(DayRewardTest, TheChestClosesByTapOnlyWhenOpen) {
  LaunchOn(2);
  Claim();
  Wait(1.2);
  game.Press(Chest()->TapButton.get());
  EXPECT_TRUE(Ui().IsActive(UIType::REWARD));
  EXPECT_FALSE(Chest()->taptxt->activeSelf());
  Wait(0.5);
  EXPECT_TRUE(Chest()->taptxt->activeSelf());
  game.Press(Chest()->TapButton.get());
  Wait(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::REWARD));

  LaunchOn(3);
  Claim();
  game.Press(Chest()->ExitButton.get());
  Wait(0.5);
  EXPECT_FALSE(Ui().IsActive(UIType::REWARD));
}

TEST(RewardAmount, InfiniteHeartsShowTheirOwnDuration) {
  EXPECT_EQ(RewardPanel::AmountText(2, 15), "15:00");
  EXPECT_EQ(RewardPanel::AmountText(2, 30), "30:00");
  EXPECT_EQ(RewardPanel::AmountText(2, 90), "1:30:00");
  EXPECT_EQ(RewardPanel::AmountText(6, 2), "x2");
}

}  // namespace
