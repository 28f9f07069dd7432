/*
 * Simulates an ad network with configured delays and failures. Consent comes first:
 * RequestConsentInfoUpdate settles whether a form is needed, the form stores the answer, and until
 * then full-screen and banner loads are refused. A full-screen ad is loaded as an object, shown
 * once through a NetworkAdView and reports back through its callbacks; a banner places its strip
 * when its load completes. Consent and start-up state sit in one static State, and the delays run
 * on AdTimers.
 */
#include "game/ads/sdk/PrimaryAds.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/sdk/AdTimers.h"
#include "game/data/StoredKeys.h"
#include "game/net/AppConfig.h"

namespace ads {
namespace {

constexpr double kConsentSeconds = 0.3;

// Declined still lets the network serve ads, only not chosen from this device's data.
enum class Consent { Unknown, Required, Obtained, Declined, NotRequired };

struct State {
  Consent consent = Consent::Unknown;
  bool initialized = false;
  bool initializing = false;
  std::vector<std::function<void()>> initWaiters;
  std::function<void(bool)> appState;
};

// While consent is unknown, each access looks for a stored answer, so a choice from an earlier run
// counts without a new request. A stored agreement is looked up first and wins over a stored
// refusal.
State& S() {
  static State s;
  if (s.consent == Consent::Unknown && engine::Prefs::GetInt(keys::kPrimaryAdsConsentGiven, 0) == 1)
    s.consent = Consent::Obtained;
  if (s.consent == Consent::Unknown && engine::Prefs::GetInt(keys::kPrimaryAdsConsentDeclined, 0) == 1)
    s.consent = Consent::Declined;
  return s;
}

const AdNetworkConfig& Config() { return AppConfig::Get().primary; }

// What the stand-in network advertises: a made-up game, so the ad reads as one.
NetworkAdView::Content AdContent(AdFormat f) {
  if (f == AdFormat::AppOpen) return {"Welcome back!", "Orchard Tiles - your garden is waiting", "Ad", "X"};
  return {"Orchard Tiles", "Match fruit, grow your orchard. Free to play.", "Ad", "X"};
}

}  // namespace

void PrimaryAds::RequestConsentInfoUpdate(bool /*tagForUnderAgeOfConsent*/, AdErrorCallback done) {
  AdTimers::After(kConsentSeconds, [done = std::move(done)] {
    // A failed update leaves the consent as it was, so an answer already known still allows ads.
    if (Config().consentError) {
      if (done) done("consent information could not be updated");
      return;
    }
    State& s = S();
    // Only an unknown state is replaced; a player who has answered is not asked again.
    if (s.consent == Consent::Unknown) s.consent = Config().consentRequired ? Consent::Required : Consent::NotRequired;
    if (done) done("");
  });
}

bool PrimaryAds::IsConsentFormRequired() { return S().consent == Consent::Required; }

void PrimaryAds::LoadAndShowConsentFormIfRequired(AdErrorCallback dismissed) {
  // Also taken while consent is unknown: without an earlier request no form appears, and the empty
  // error does not mean that ads may be requested.
  if (!IsConsentFormRequired()) {
    if (dismissed) dismissed("");
    return;
  }
  NetworkAdView::Content text{"Your privacy choices",
                              "Ads keep this game free. May the ad partner use data from this device to choose them?",
                              "", "Agree", "No, thanks"};
  // With both times at 0 the form can be answered at once; Close then reports true for agreement
  // and Decline reports false.
  NetworkAdView* form = NetworkAdView::Open(text, 0, 0, [dismissed](bool agreed) {
    S().consent = agreed ? Consent::Obtained : Consent::Declined;
    engine::Prefs::SetInt(agreed ? keys::kPrimaryAdsConsentGiven : keys::kPrimaryAdsConsentDeclined, 1);
    if (dismissed) dismissed("");
  });
  // Open does not call the callback when it returns nullptr, so the failure is reported here.
  // Consent stays Required and the form can be tried again.
  if (!form && dismissed) dismissed("the consent form could not be shown");
}

bool PrimaryAds::CanRequestAds() {
  const Consent c = S().consent;
  return c == Consent::Obtained || c == Consent::Declined || c == Consent::NotRequired;
}

// Calls made during start-up join one waiting list and share a single timer; once started,
// `complete` runs before this returns.
void PrimaryAds::Initialize(std::function<void()> complete) {
  State& s = S();
  if (s.initialized) {
    if (complete) complete();
    return;
  }
  if (complete) s.initWaiters.push_back(std::move(complete));
  if (s.initializing) return;
  s.initializing = true;
  AdTimers::After(0.2, [] {
    State& st = S();
    st.initialized = true;
    st.initializing = false;
    // The list is taken out of the state first, so the waiters run once and are not kept.
    for (auto& w : std::exchange(st.initWaiters, {})) w();
  });
}

void PrimaryAds::SetAppStateListener(std::function<void(bool)> listener) { S().appState = std::move(listener); }

void PrimaryAds::NotifyAppState(bool foreground) {
  if (S().appState) S().appState(foreground);
}

void PrimaryAds::Reset() { S() = State{}; }

// Without consent `done` runs before Load returns; otherwise it runs from a timer, with either an
// ad the caller owns or a null ad and an error.
void FullScreenAd::Load(AdFormat format, std::string unit, LoadCallback done) {
  if (!PrimaryAds::CanRequestAds()) {
    if (done) done(nullptr, "ads may not be requested yet");
    return;
  }
  AdTimers::After(Config().loadSeconds, [format, unit = std::move(unit), done = std::move(done)] {
    if (!Config().Fills(unit)) {
      if (done) done(nullptr, "no fill");
      return;
    }
    // Plain `new`, because the constructor is private and make_unique could not reach it.
    if (done) done(std::unique_ptr<FullScreenAd>(new FullScreenAd(format, unit)), "");
  });
}

FullScreenAd::~FullScreenAd() { Destroy(); }

void FullScreenAd::Destroy() {
  destroyed_ = true;
  if (rewardThread_.joinable()) rewardThread_.join();
  if (NetworkAdView* v = view_.get()) {
    // The view's callback holds a raw pointer to this ad, so it is cut off before the view is
    // destroyed.
    v->Detach();
    engine::Destroy(&v->gameObject());
  }
}

void FullScreenAd::Show(std::function<void()> onUserEarnedReward) {
  if (!CanShowAd() || Config().failShow) {
    const std::string why = Config().failShow ? "the ad could not be presented" : "the ad was already shown";
    if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(why);
    return;
  }
  // Set before the view opens, so an ad is used up even when the template is missing.
  shown_ = true;
  const double seconds = Config().adSeconds;
  // A rewarded video can be closed once the reward is earned, so it is never lost by surprise.
  const double closableAfter = format_ == AdFormat::Interstitial ? std::min(3.0, seconds)
                               : format_ == AdFormat::Rewarded   ? seconds
                                                                 : 0.0;
  view_ = NetworkAdView::Open(AdContent(format_), seconds, closableAfter,
                              [this, reward = std::move(onUserEarnedReward)](bool reachedEnd) {
                                if (format_ == AdFormat::Rewarded && reachedEnd && reward) {
#ifdef __EMSCRIPTEN__
                                  reward();  // a page has one thread: the network reports on it
#else
                                  // The network reports the reward from a thread of its own.
                                  rewardThread_ = std::thread(std::cref(reward));  // no copy made on that thread
                                  // Waiting here ends the reward before the closed notification
                                  // and keeps `reward` alive for the thread. The calling thread is
                                  // blocked meanwhile, so the reward callback must not wait for
                                  // it.
                                  rewardThread_.join();
#endif
                                }
                                if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed();
                              });
  // No view means the close callback will never run, so the failure is reported here instead.
  if (!view_ && OnAdFullScreenContentFailed) OnAdFullScreenContentFailed("no ad view template");
}

AdSize AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // The height is 15% of the width, held to 50..90: width 320 gives 48, raised to 50; 400 gives
  // 60; 720 gives 108, cut to 90.
  return {width, std::clamp(width * 15 / 100, 50, 90)};
}

BannerView::BannerView(std::string unit, AdSize size, AdPosition) : unit_(std::move(unit)), size_(size) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd() {
  if (loaded_ || loading_) return;
  if (!PrimaryAds::CanRequestAds()) {
    if (OnBannerAdLoadFailed) OnBannerAdLoadFailed("ads may not be requested yet");
    return;
  }
  loading_ = true;
  // The timer cannot be cancelled and may fire after this view is deleted. The lambda shares
  // ownership of the flag, so it can test it before touching any member.
  AdTimers::After(Config().loadSeconds, [this, alive = alive_] {
    if (!*alive) return;
    loading_ = false;
    if (!Config().Fills(unit_)) {
      if (OnBannerAdLoadFailed) OnBannerAdLoadFailed("no fill");
      return;
    }
    loaded_ = true;
    // Placed before the notification, so a listener that calls Show, Hide or isVisible works on
    // the real strip.
    Place();
    if (OnBannerAdLoaded) OnBannerAdLoaded();
  });
}

void BannerView::Place() {
  if (strip_ || !loaded_) return;
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(NetworkAdView::kBannerTemplate);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
  if (!go) return;
  engine::DontDestroyOnLoad(go);
  strip_ = go;
  if (auto* label = go->GetComponentInChildren<engine::ui::Text>(true))
    label->SetText("Orchard Tiles  -  Play free  >");
  // A Show or Hide made before the load finished takes effect here; without either, the strip
  // appears.
  go->SetActive(wantShown_);
}

void BannerView::Show() {
  wantShown_ = true;
  if (engine::GameObject* s = strip_.get()) s->SetActive(true);
}

void BannerView::Hide() {
  wantShown_ = false;
  if (engine::GameObject* s = strip_.get()) s->SetActive(false);
}

bool BannerView::isVisible() const {
  engine::GameObject* s = strip_.get();
  return s && s->activeSelf();
}

// Lowers the shared flag, so a load still waiting in the timers ends without calling a listener.
void BannerView::Destroy() {
  *alive_ = false;
  loaded_ = false;
  if (engine::GameObject* s = strip_.get()) engine::Destroy(s);
}

}  // namespace ads
