#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsPanel.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/ServiceRoot.h"
#include "game/ads/UnityAdManager.h"
#include "game/ads/sdk/NetworkAdView.h"
#include "game/core/SDKManager.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

// What a callback reported. Counting calls exposes a second answer, and because type starts as
// OurAd, a check for OurAd means something only together with the count.
struct Outcome {
  int calls = 0;
  bool success = false;
  AdType type = AdType::OurAd;
  std::thread::id thread;
};

class AdsTest : public ServicesTest {
 protected:
  // Starts the service root with the networks filling as asked, and lets them load.
  void StartServices(bool primaryRewarded, bool primaryInterstitial, bool secondary, bool accepted = true) {
    // The configuration has to be in place before the services start below. A unit listed in
    // unfilledUnits gets no ad even though the network's fill is 1.0, which lets rewarded and
    // interstitial ads be switched off separately.
    AppConfig c = AppConfig::Get();
    c.primary = Network(1.0, false);
    if (!primaryRewarded) c.primary.unfilledUnits.push_back("rewarded");
    if (!primaryInterstitial) c.primary.unfilledUnits.push_back("inter");
    c.secondary = Network(secondary ? 1.0 : 0.0, false);
    c.secondary.appId = "test-game";
    AppConfig::Set(c);
    SaveData::Instance().isAcceptProctol = accepted;
    // The :: is needed because this member hides the global function of the same name. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(::StartServices(), nullptr);
    Advance(2.0);
  }
  static ads::NetworkAdView* NetworkView() {
    engine::GameObject* go = engine::Engine::Get().scenes().Find("NetworkAd");
    // A closed view can still be found by name while its destruction is pending, so it is counted
    // as gone already.
    return go && !go->destroyPending() ? go->GetComponent<ads::NetworkAdView>() : nullptr;
  }
  bool HousePlaying() {
    AdsPanel* p = OurAdsManager::Instance().adsPanel.get();
    return p && p->gameObject().activeSelf();
  }
  AdController& dispatcher() { return *AdController::Instance(); }
  // The callback keeps a reference to the Outcome, which must therefore outlive every answer,
  // including one that arrives when an ad is closed later.
  AdController::AdAction Into(Outcome& o) {
    return [&o](bool success, AdType type) {
      ++o.calls;
      o.success = success;
      o.type = type;
      o.thread = std::this_thread::get_id();
    };
  }
};

struct SourceCase {
  bool primaryRewarded, primaryInterstitial, secondary;
  AdType expected;
  bool houseVideo;
};

// The sources that have an ad ready, as the case's name ("PrimaryInterstitialAndSecondary").
std::string ReadySources(const SourceCase& c) {
  std::string name;
  for (const auto& [ready, source] :
       {std::pair{c.primaryRewarded, "PrimaryRewarded"}, std::pair{c.primaryInterstitial, "PrimaryInterstitial"},
        std::pair{c.secondary, "Secondary"}})
    if (ready) name += (name.empty() ? "" : "And") + std::string(source);
  // The result becomes part of the test's name, which may not be empty and may hold only letters,
  // digits and underscores, so the case without any source needs a word of its own.
  return name.empty() ? "NothingReady" : name;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. kTypes is
// indexed by the enum's value, so its order must match AdType.
void PrintTo(const SourceCase& c, std::ostream* os) {
  constexpr const char* kTypes[] = {"Admob", "UnityAd", "OurAd"};
  *os << ReadySources(c) << " -> " << kTypes[static_cast<int>(c.expected)] << (c.houseVideo ? " (house video)" : "");
}

class RewardedOrder : public AdsTest, public testing::WithParamInterface<SourceCase> {};

// The order is primary rewarded, primary interstitial, secondary, then house video. With {false,
// true, true} the primary's interstitial wins over the secondary, so Admob is expected, and it
// still counts as a success.
TEST_P(RewardedOrder, TakesTheFirstReadySourceAndAnswersOnce) {
  const SourceCase c = GetParam();
  StartServices(c.primaryRewarded, c.primaryInterstitial, c.secondary);
  Outcome o;
  dispatcher().ShowRewardAd(Into(o), "ReviveBtn_Video", "");
  Frame();
  EXPECT_EQ(HousePlaying(), c.houseVideo);
  if (c.houseVideo) {
    Advance(15.2);
    OurAdsManager::Instance().adsPanel->Close();
  } else {
    ads::NetworkAdView* view = NetworkView();
    ASSERT_NE(view, nullptr);
    // The wait must come before Close(): a rewarded ad ignores a close until its reward is earned,
    // as APrimaryRewardedAdClosesOnlyOnceEarned checks.
    Advance(6.2);
    view->Close();
  }
  Advance(0.1);
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(o.success);
  EXPECT_EQ(o.type, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, RewardedOrder,
                         testing::Values(SourceCase{true, true, true, AdType::Admob, false},
                                         SourceCase{false, true, true, AdType::Admob, false},
                                         SourceCase{false, false, true, AdType::UnityAd, false},
                                         SourceCase{false, false, false, AdType::OurAd, true}),
                         [](const testing::TestParamInfo<SourceCase>& test) { return ReadySources(test.param); });

TEST_F(AdsTest, ThePrimaryRewardComesOnItsOwnThreadAndReachesTheCallerInTheFrame) {
  StartServices(true, false, false);
  std::thread::id rewardThread;
  Outcome o;
  // The network's own report, as the dispatcher's wrapper sees it.
  ASSERT_TRUE(AdmobManager::Instance()->IsRewardedReady());
  dispatcher().ShowRewardAd(Into(o), "HeartShop_Get");
  Advance(6.2);
  ads::NetworkAdView* view = NetworkView();
  ASSERT_NE(view, nullptr);
  view->Close();
  EXPECT_EQ(o.calls, 0);  // queued for the dispatcher's frame
  Frame();
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(o.success);
  EXPECT_EQ(o.thread, std::this_thread::get_id());

  // The stand-in network itself reports from another thread.
  Advance(1.0);  // the next rewarded ad loads
  std::unique_ptr<ads::FullScreenAd> ad;
  ads::FullScreenAd::Load(ads::AdFormat::Rewarded, "rewarded",
                          [&](std::unique_ptr<ads::FullScreenAd> a, const std::string&) { ad = std::move(a); });
  Advance(1.0);
  ASSERT_TRUE(ad);
  // Shown without the dispatcher, so the callback runs on whatever thread the network reports
  // from. A default thread id stands for no thread, so the first check below proves that the
  // callback ran and the second that it ran elsewhere.
  ad->Show([&] { rewardThread = std::this_thread::get_id(); });
  Advance(6.2);
  NetworkView()->Close();
  EXPECT_NE(rewardThread, std::thread::id());
  EXPECT_NE(rewardThread, std::this_thread::get_id());
}

// Mend: a rewarded video cannot be closed before its reward is earned, so it is never lost
// by surprise; the close comes with the reward.
TEST_F(AdsTest, APrimaryRewardedAdClosesOnlyOnceEarned) {
  StartServices(true, false, false);
  Outcome o;
  dispatcher().ShowRewardAd(Into(o), "ItemShop_Magnet");
  Advance(2.5);
  ASSERT_NE(NetworkView(), nullptr);
  EXPECT_FALSE(NetworkView()->closable());
  // Closing at 2.5 seconds must do nothing: the view stays and the caller hears nothing. After 0.1
  // and 4.0 more seconds, 6.6 in all, the same call works.
  NetworkView()->Close();
  Advance(0.1);
  EXPECT_EQ(o.calls, 0);
  EXPECT_NE(NetworkView(), nullptr);
  Advance(4.0);
  ASSERT_TRUE(NetworkView()->closable());
  NetworkView()->Close();
  Advance(0.1);
  EXPECT_EQ(o.calls, 1);
  EXPECT_TRUE(o.success);
  EXPECT_EQ(o.type, AdType::Admob);
}

TEST_F(AdsTest, InterstitialRequestOrder) {
  StartServices(false, true, false);
  Outcome o;
  dispatcher().ShowInterstitialAd(Into(o));
  // Unlike a rewarded ad, whose answer waits for a frame, an interstitial answers inside the call,
  // while its view is still open.
  EXPECT_EQ(o.calls, 1);  // at once
  EXPECT_EQ(o.type, AdType::Admob);
  EXPECT_NE(NetworkView(), nullptr);
}

TEST_F(AdsTest, HouseInterstitialWhenNoNetworkHasOne) {
  StartServices(false, false, false);
  Outcome o;
  dispatcher().ShowInterstitialAd(Into(o));
  // The secondary network is not loading (it has no fill): the house ad plays, and the
  // secondary network is told to show (it only loads) and answers at once.
  EXPECT_TRUE(HousePlaying());
  // One callback is answered twice here: UnityAd at once, then OurAd when the house panel closes.
  // The Outcome keeps only the latest type, so the first has to be checked before the panel is
  // closed.
  ASSERT_EQ(o.calls, 1);
  EXPECT_EQ(o.type, AdType::UnityAd);
  Advance(5.5);
  OurAdsManager::Instance().adsPanel->Close();
  EXPECT_EQ(o.calls, 2);
  EXPECT_EQ(o.type, AdType::OurAd);
}

TEST_F(AdsTest, TheBannerWaitsForTheTerms) {
  StartServices(true, true, false, /*accepted=*/false);
  AdmobManager* admob = AdmobManager::Instance();
  // Without accepted terms the services still start and the controller exists, but it has no
  // banner view even after the loading time.
  EXPECT_EQ(admob->bannerViewController->view(), nullptr);
  SaveData::Instance().isAcceptProctol = true;
  admob->ToAdmobPreloadAds();
  Advance(1.0);
  ASSERT_NE(admob->bannerViewController->view(), nullptr);
  EXPECT_TRUE(admob->bannerViewController->view()->isLoaded());
  EXPECT_TRUE(admob->bannerViewController->view()->isVisible());
}

TEST_F(AdsTest, ConsentFormComesFirstAndTheAppOpenAdFollowsFocus) {
  // Configured by hand because the fixture's StartServices always builds the primary network with
  // no consent required.
  AppConfig c = AppConfig::Get();
  c.primary = Network(1.0, /*consentRequired=*/true);
  AppConfig::Set(c);
  SaveData::Instance().isAcceptProctol = true;
  ::StartServices();
  Advance(1.0);
  EXPECT_FALSE(ads::PrimaryAds::CanRequestAds());
  ads::NetworkAdView* form = NetworkView();
  ASSERT_NE(form, nullptr);
  form->Close();
  Advance(2.0);
  EXPECT_TRUE(ads::PrimaryAds::CanRequestAds());
  EXPECT_TRUE(AdmobManager::Instance()->isInitialized());
  // Making sure the form is gone matters for the last check: the view found after the app returns
  // to the foreground can then only be a new one.
  EXPECT_EQ(NetworkView(), nullptr);
  ads::PrimaryAds::NotifyAppState(false);
  ads::PrimaryAds::NotifyAppState(true);
  Frame();
  EXPECT_NE(NetworkView(), nullptr);  // the app-open ad

  ads::PrimaryAds::Reset();  // the next run: the answer was kept
  EXPECT_TRUE(ads::PrimaryAds::CanRequestAds());
}

// Mend: the form offers a decline beside the agree; declined, the network still serves ads (not
// chosen from this device's data), and the answer is kept: the form does not come back.
TEST_F(AdsTest, TheConsentFormCanBeDeclinedAndRemembersIt) {
  AppConfig c = AppConfig::Get();
  c.primary = Network(1.0, /*consentRequired=*/true);
  AppConfig::Set(c);
  SaveData::Instance().isAcceptProctol = true;
  ::StartServices();
  Advance(1.0);
  ads::NetworkAdView* form = NetworkView();
  ASSERT_NE(form, nullptr);
  engine::GameObject* decline = form->declineButton.get();
  ASSERT_NE(decline, nullptr);
  EXPECT_TRUE(decline->activeInHierarchy());
  form->Decline();
  Advance(2.0);
  EXPECT_EQ(NetworkView(), nullptr);
  EXPECT_TRUE(ads::PrimaryAds::CanRequestAds());
  // The two answers are stored under separate keys, so a decline is recorded as its own answer and
  // not merely as missing consent.
  EXPECT_EQ(engine::Prefs::GetInt(keys::kPrimaryAdsConsentDeclined, 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::kPrimaryAdsConsentGiven, 0), 0);

  // Reset stands for a restart, so what the next two checks see must come from the stored answer:
  // no form is due, yet ads may be requested.
  ads::PrimaryAds::Reset();
  EXPECT_FALSE(ads::PrimaryAds::IsConsentFormRequired());
  EXPECT_TRUE(ads::PrimaryAds::CanRequestAds());
}

}  // namespace
