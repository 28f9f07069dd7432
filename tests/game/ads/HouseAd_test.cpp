/*
 * Plays house ads through the real panel on stepped time and checks which endings pay, which count
 * against the limits and what gets refused. Run asks OurAdsManager for an ad, advances past the
 * clip's marks, presses the panel's own buttons and hands back the callback's answer. Two clocks
 * are at work: Advance moves the video, while the limits read the device clock in now, which
 * stands still until a test moves it. A test therefore shifts now between runs to get clear of the
 * same-minute rule.
 */
#include <optional>

#include "engine/ui/Button.h"
#include "game/ads/AdsPanel.h"
#include "game/ads/OurAdsManager.h"
#include "game/core/TipPanel.h"
#include "game/net/AppConfig.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

enum class Play { Watch, GiveUp, CloseAtFive };

class HouseAdTest : public ServicesTest {
 protected:
  OurAdsManager& house() { return OurAdsManager::Instance(); }
  AdsPanel* panel() { return house().adsPanel.get(); }
  static bool Shown(const engine::WeakRef<engine::GameObject>& go) { return go && go->activeSelf(); }
  // ASSERT_TRUE leaves only this helper, so after a hidden button the calling test records the
  // failure and carries on. Invoke fires the handler directly, without a pointer event.
  static void Click(const engine::WeakRef<engine::GameObject>& go) {
    ASSERT_TRUE(Shown(go));
    go->GetComponent<engine::ui::Button>()->onClick.Invoke();
  }

  engine::WeakRef<engine::GameObject> TipButton(const char* name) {
    engine::Transform* t = panel()->tip->transform().Find(std::string("box/") + name);
    return t ? &t->gameObject() : nullptr;
  }

  // One house video or interstitial as a player meets it; the callback's answer, or nothing
  // when none came.
  std::optional<bool> Run(AdsPanel::AdsType type, Play play) {
    std::optional<bool> result;
    auto done = [&result](bool ok) {
      EXPECT_FALSE(result.has_value()) << "the callback ran twice";
      result = ok;
    };
    if (type == AdsPanel::VIDEO)
      house().ShowRewardedAd(done);
    else
      house().ShowInterstitial(done);
    // A refusal calls back inside the Show call itself, so an answer at this point means there is
    // no ad to play and no button to press.
    if (result) return result;  // refused
    switch (play) {
      case Play::Watch:
        // Just past the end of the 15-second clip, where closing counts as a full watch.
        Advance(15.2);
        Click(panel()->closeBtn);
        break;
      case Play::GiveUp:
        Advance(5.5);
        Click(panel()->skipBtn);
        Click(TipButton("giveUp"));
        break;
      case Play::CloseAtFive:
        Advance(5.5);
        Click(panel()->closeBtn);
        break;
    }
    Frame();
    return result;
  }
};

TEST_F(HouseAdTest, OnlyAVideoWatchedToItsEndPays) {
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::Watch), true);
  EXPECT_EQ(house().dailyWatchCount, 1);
  now += std::chrono::minutes(5);
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::GiveUp), false);
  EXPECT_EQ(house().dailyWatchCount, 1);
  EXPECT_FALSE(panel()->gameObject().activeSelf());
}

TEST_F(HouseAdTest, SkipShowsAfterFiveSecondsAndContinueResumes) {
  std::optional<bool> result;
  house().ShowRewardedAd([&](bool ok) { result = ok; });
  Advance(4.9);
  EXPECT_FALSE(Shown(panel()->skipBtn));
  // 15 - 4.9 leaves 10.1 seconds, which the countdown shows rounded up.
  EXPECT_EQ(panel()->countdownText->text, "11s");
  Advance(0.2);
  EXPECT_TRUE(Shown(panel()->skipBtn));
  EXPECT_TRUE(Shown(panel()->smallBanner));
  Click(panel()->skipBtn);
  const double paused = panel()->videoPlayer->time();
  Advance(3);
  EXPECT_DOUBLE_EQ(panel()->videoPlayer->time(), paused);
  Click(TipButton("continue"));
  // About 5.1 s were played before the pause, so 10.2 more reach 15.3, past the end; the 3 paused
  // seconds add nothing.
  Advance(10.2);
  EXPECT_TRUE(Shown(panel()->endPicture));
  Click(panel()->closeBtn);
  EXPECT_EQ(result, true);
}

// The back key belongs to the ad while it is up: the ad answers it itself, and nothing
// behind the ad (the level's pause, the exit prompt) hears it. Once the ad is gone, it does.
TEST_F(HouseAdTest, TheBackKeyStaysWithTheAdWhileItIsShown) {
  int heardBehind = 0;
  ui().backKeyInPlay = [&heardBehind] {
    ++heardBehind;
    return true;
  };
  std::optional<bool> result;
  house().ShowRewardedAd([&](bool ok) { result = ok; });
  Advance(5.5);
  BackKey();
  EXPECT_EQ(heardBehind, 0);
  Click(TipButton("giveUp"));
  Frame();
  EXPECT_EQ(result, false);
  BackKey();
  EXPECT_EQ(heardBehind, 1);
}

// A clip that cannot play must never count as watched, though it can be closed.
TEST_F(HouseAdTest, AVideoThatDoesNotPlayReportsFalse) {
  struct Case {
    const char* what;
    void (*spoil)(engine::VideoPlayer&);
  };
  const Case cases[] = {
      {"no length", [](engine::VideoPlayer& v) { v.length = 0; }},
      {"fails", [](engine::VideoPlayer& v) { v.Fail("damaged clip"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now += std::chrono::minutes(10);
    std::optional<bool> result;
    house().ShowRewardedAd([&](bool ok) { result = ok; });
    // The clip is spoiled once the ad is already up, and a single frame must then be enough to
    // bring up the close button, without the usual five-second wait.
    c.spoil(*panel()->videoPlayer);
    Frame();
    Click(panel()->closeBtn);
    EXPECT_EQ(result, false);
    EXPECT_EQ(house().dailyWatchCount, 0);
  }
}

TEST_F(HouseAdTest, TwoInOneMinuteOnlyWhenTheFirstWasGivenUp) {
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::GiveUp), false);
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::Watch), true);  // the same minute: the first paid nothing
  // By now a paid watch lies in this minute, so the player gets false and a tip instead of the ad
  // panel.
  const std::optional<bool> third = Run(AdsPanel::VIDEO, Play::Watch);
  EXPECT_EQ(third, false);  // refused at once
  EXPECT_FALSE(panel()->gameObject().activeSelf());
  ASSERT_TRUE(ui().IsActive(UIType::TIP));
  EXPECT_EQ(Probe<TipPanel>(UIType::TIP)->tipText->text, "The AD is loading!");
}

TEST_F(HouseAdTest, ThreeADayThenTheNextDay) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Run(AdsPanel::VIDEO, Play::Watch), true) << i;
    now += std::chrono::minutes(10);
  }
  // It is 12:30, ten minutes after the last watch, so the same-minute rule is out of the way and
  // only the daily limit of three can refuse.
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::Watch), false);
  now += std::chrono::hours(13);  // past midnight
  EXPECT_EQ(Run(AdsPanel::VIDEO, Play::Watch), true);
  // 12:30 plus 13 hours is 01:30 on the 19th. The count started again from zero and this watch
  // made it 1.
  EXPECT_EQ(engine::Prefs::GetInt(OurAdsManager::kWatchCountKey), 1);
  EXPECT_EQ(engine::Prefs::GetString(OurAdsManager::kWatchTimeKey), "202612190130");
}

TEST_F(HouseAdTest, InterstitialCountsOnlyWhenClosedBeforeItsEnd) {
  EXPECT_EQ(Run(AdsPanel::INTER, Play::Watch), true);
  // Seeing the interstitial through answers true but leaves the count alone; closing it early, as
  // below, is what adds one.
  EXPECT_EQ(house().dailyInterstitialCount, 0);
  now += std::chrono::minutes(5);
  EXPECT_TRUE(house().IsCanShowInterstitial());
  EXPECT_EQ(Run(AdsPanel::INTER, Play::CloseAtFive), true);
  EXPECT_EQ(engine::Prefs::GetInt(OurAdsManager::kInterCountKey), 1);
  EXPECT_FALSE(house().IsCanShowInterstitial());  // same minute, one counted
  now += std::chrono::minutes(5);
  EXPECT_TRUE(house().IsCanShowInterstitial());
}

// The limits count real minutes: 10:59 and 11:00 are one minute apart.
TEST_F(HouseAdTest, TheSameMinuteRuleCountsRealMinutes) {
  now = DateTime{date::local_days{date::year{2026} / 12 / 18} + std::chrono::hours(10) + std::chrono::minutes(59)};
  EXPECT_EQ(Run(AdsPanel::INTER, Play::CloseAtFive), true);
  now += std::chrono::minutes(1);
  // As digits the two times are 202612181059 and 202612181100, which differ by 41, so subtracting
  // clock values would let this one through.
  EXPECT_FALSE(house().IsCanShowInterstitial());
  EXPECT_EQ(Run(AdsPanel::INTER, Play::Watch), false);
  now += std::chrono::minutes(1);
  EXPECT_TRUE(house().IsCanShowInterstitial());
}

// The promoted app of the house ad is the configured one.
TEST_F(HouseAdTest, ThePromotedAppIsTheConfiguredHousePackage) {
  // The configuration goes in before this test first asks for the panel, whose pkgName is then
  // compared with it.
  AppConfig c = AppConfig::Get();
  c.housePackage = "com.example.othergame";
  AppConfig::Set(c);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(panel()->pkgName, "com.example.othergame");
}

TEST(HouseAdClock, IsTheLocalTimeAsDigits) {
  const DateTime t =
      DateTime{date::local_days{date::year{2026} / 3 / 7}} + std::chrono::hours(9) + std::chrono::minutes(5);
  // The digits are year, month, day, hour and minute, padded to two places after the year: 2026 03
  // 07 09 05. The number is far beyond 32 bits, so it needs a 64-bit integer.
  EXPECT_EQ(OurAdsManager::ClockValue(t), 202603070905);
}

}  // namespace
