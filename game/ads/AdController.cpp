/*
 * Turns a request for an ad into calls on the ad sources and turns their differing callbacks into
 * one reply that names the source. A request stores its callback in a field, and local copies of
 * it travel with the ad, so a later request cannot swap the callback of an ad already on screen.
 * Results that arrive on a network thread wait in the queue until Update drains it. Update then
 * advances the offline monitor, which reads the same sources to decide whether the offline panel
 * may appear.
 */
#include "game/ads/AdController.h"

#include <memory>

#include "engine/core/Time.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/UnityAdManager.h"
#include "game/core/OurGameAnalysis.h"
#include "game/core/UIManager.h"
#include "game/data/StoredKeys.h"
#include "game/net/NetworkChecker.h"

void AdController::Init() { OurAdsManager::Instance(); }

// ShowRewardAd leaves the second key empty when the caller passes no msg2, and the event then
// carries one key instead of an empty second one.
void AdController::SendEvent(const char* name) const {
  if (EventKey2.empty())
    OurGameAnalysis::Event(name, EventKey1);
  else
    OurGameAnalysis::Event(name, EventKey1, EventKey2);
}

void AdController::ShowRewardAd(AdAction action, std::string msg, std::string msg2) {
  actionRewardFun = std::move(action);
  EventKey1 = std::move(msg);
  EventKey2 = std::move(msg2);
  const AdAction reply = actionRewardFun;
  engine::WeakRef<AdController> self(this);
  AdmobManager* admob = AdmobManager::Instance();

  if (admob && admob->IsRewardedReady()) {
    // The reward comes on the network's thread, the close on ours; both go through the queue
    // so the caller hears once, on the main thread, in order.
    auto paid = std::make_shared<bool>(false);
    // The callbacks hold their own share of the queue, so it stays valid even if this controller
    // is destroyed while the ad is open.
    std::shared_ptr<MainThreadQueue> queue = mainThread_;
    admob->ShowRewarded(
        [queue, self, reply, paid] {
          queue->Enqueue([self, reply, paid] {
            *paid = true;
            // The controller may be gone by now, which loses only the event; the caller still gets
            // its reply.
            if (AdController* m = self.get()) m->SendEvent(analytics::kAdMobRewardAdShowComplete);
            if (reply) reply(true, AdType::Admob);
          });
        },
        [queue, reply, paid] {
          queue->Enqueue([reply, paid] {
            // A reward is queued before the close and has set the flag by now, so this replies
            // only when the ad was closed without a reward.
            if (!*paid && reply) reply(false, AdType::Admob);
          });
        });
    return;
  }
  if (admob && admob->IsInterstitialReady()) {
    std::shared_ptr<MainThreadQueue> queue = mainThread_;
    // An interstitial has no reward callback, so closing it counts as earning the reward.
    admob->ShowInterstitial([queue, self, reply] {
      queue->Enqueue([self, reply] {
        if (AdController* m = self.get()) m->SendEvent(analytics::kAdMobInterRewardAdShowComplete);
        if (reply) reply(true, AdType::Admob);
      });
    });
    return;
  }
  UnityAdManager* unity = UnityAdManager::Instance();
  if (unity && !unity->isCachingReward) {
    if (!unity->isCacheRewardFinish) ShowHouseVideo();
    SendEvent(analytics::kAdMobRewardAdShowFail);
    unity->ShowRewardedAd([self, reply](bool result) {
      if (AdController* me = self.get(); me && result) me->SendEvent(analytics::kUnityAdRewardAdShowComplete);
      if (reply) reply(result, AdType::UnityAd);
    });
    return;
  }
  // Reached when the primary network has nothing ready and the secondary one is absent or has
  // isCachingReward set.
  ShowHouseVideo();
}

// Relies on ShowRewardAd having stored the callback and event keys, because it takes all of them
// from the fields.
void AdController::ShowHouseVideo() {
  SendEvent(analytics::kUnityAdRewardAdShowFail);
  const AdAction reply = actionRewardFun;
  engine::WeakRef<AdController> self(this);
  OurAdsManager::Instance().ShowRewardedAd([self, reply](bool result) {
    // The reply runs before the controller is looked up, so a reply that destroys the controller
    // costs only the event.
    if (reply) reply(result, AdType::OurAd);
    if (AdController* me = self.get())
      me->SendEvent(result ? analytics::kOurAdsRewardAdShowComplete : analytics::kOurAdsRewardAdShowFail);
  });
}

void AdController::ShowInterstitialAd(AdAction action) {
  actionInterFun = std::move(action);
  const AdAction reply = actionInterFun;
  const auto house = [reply](bool result) {
    if (reply) reply(result, AdType::OurAd);
  };
  AdmobManager* admob = AdmobManager::Instance();
  if (admob && admob->IsInterstitialReady()) {
    // No close callback is needed here: the caller is told of success right after the show call,
    // not when the ad closes.
    admob->ShowInterstitial({});
    if (reply) reply(true, AdType::Admob);
    return;
  }
  UnityAdManager* unity = UnityAdManager::Instance();
  if (unity && !unity->isCachingInterstitial) {
    if (!unity->isCacheInterstitialFinish) OurAdsManager::Instance().ShowInterstitial(house);
    unity->ShowInterstitial();
    if (reply) reply(true, AdType::UnityAd);
    return;
  }
  OurAdsManager::Instance().ShowInterstitial(house);
}

bool AdController::FullScreenAdShowing() {
  const AdmobManager* admob = AdmobManager::Instance();
  const UnityAdManager* unity = UnityAdManager::Instance();
  return (admob && admob->IsShowingFullScreen()) || (unity && unity->isShowing()) ||
         (OurAdsManager::Exists() && OurAdsManager::Instance().Showing());
}

// Asks the sources in the order in which they are tried. The offline monitor holds its panel back
// while one of them can still show an ad.
bool AdController::IsInterstitialLoaded() {
  AdmobManager* admob = AdmobManager::Instance();
  if (admob && admob->IsInterstitialReady()) return true;
  UnityAdManager* unity = UnityAdManager::Instance();
  if (unity && unity->isCacheInterstitialFinish) return true;
  return OurAdsManager::Instance().IsCanShowInterstitial();
}

void AdController::Update() {
  mainThread_->Drain();
  RunOfflineMonitor(engine::Time::unscaledDeltaTime());
}

void AdController::RunOfflineMonitor(float dt) {
  passTime += dt;
  if (deltaCalcTime < kMonitorStep) {
    deltaCalcTime += dt;
    return;
  }
  deltaCalcTime = 0;
  if (passTime <= deltaNetworkCheckTime) return;
  passTime = 0;
  // Assumes success until the answer arrives, so a slow check is not started again after the short
  // interval. The answer then sets 60 s after a success or 10 s after a failure, counted from the
  // start of this check.
  deltaNetworkCheckTime = kCheckConnected;
  engine::WeakRef<AdController> self(this);
  StartCoroutine(NetworkChecker::CheckGoogleConnectivity([self](bool connected) {
    AdController* me = self.get();
    if (!me) return;
    if (connected) {
      me->deltaNetworkCheckTime = kCheckConnected;
      me->networkFailedTimes = 0;
      if (UIManager::Exists()) UIManager::Instance().HidePanel(UIType::OFFNET, true);
    } else {
      me->deltaNetworkCheckTime = kCheckFailed;
      ++me->networkFailedTimes;
    }
  }));
  // Needs at least three failures in a row, since one success resets the count. An answer that
  // arrives after this line has run is weighed only when the next check starts.
  if (networkFailedTimes > 2 && !IsInterstitialLoaded() && !UIManager::Instance().IsActive(UIType::OFFNET))
    UIManager::Instance().ShowPanel(UIType::OFFNET, true);
}
