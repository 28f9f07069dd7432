/*
 * Keeps one rewarded ad and one interstitial ready on the secondary network. A successful start
 * loads both; showing one uses it up, and its close callback loads the next. Each format has a
 * "loading" and a "ready" flag, which the load methods check so that requests do not overlap.
 * Network callbacks reach the manager through a weak reference.
 */
#include "game/ads/UnityAdManager.h"

#include <spdlog/spdlog.h>

#include "game/ads/sdk/SecondaryAds.h"
#include "game/net/AppConfig.h"

using ads::SecondaryAds;

void UnityAdManager::Init() {
  engine::WeakRef<UnityAdManager> self(this);
  SecondaryAds::Initialize(AppConfig::Get().secondary.appId, [self](bool ok) {
    UnityAdManager* me = self.get();
    if (!me) return;
    if (!ok) {
      spdlog::info("ads: the secondary network did not start");
      return;
    }
    me->LoadReward();
    me->LoadInterstitial();
  });
}

void UnityAdManager::LoadReward() {
  if (isCachingReward || isCacheRewardFinish || !SecondaryAds::IsInitialized()) return;
  isCachingReward = true;
  engine::WeakRef<UnityAdManager> self(this);
  SecondaryAds::Load(SecondaryAds::kRewarded, [self](bool loaded) {
    if (UnityAdManager* me = self.get()) {
      // A failed load leaves both flags false and is not repeated here; the next ShowRewardedAd
      // call starts another.
      me->isCachingReward = false;
      me->isCacheRewardFinish = loaded;
    }
  });
}

void UnityAdManager::LoadInterstitial() {
  if (isCachingInterstitial || isCacheInterstitialFinish || !SecondaryAds::IsInitialized()) return;
  isCachingInterstitial = true;
  engine::WeakRef<UnityAdManager> self(this);
  SecondaryAds::Load(SecondaryAds::kInterstitial, [self](bool loaded) {
    if (UnityAdManager* me = self.get()) {
      me->isCachingInterstitial = false;
      me->isCacheInterstitialFinish = loaded;
    }
  });
}

void UnityAdManager::ShowRewardedAd(std::function<void(bool)> done) {
  if (!isCacheRewardFinish) {
    LoadReward();
    return;
  }
  // Cleared before the show, because LoadReward returns at once while this flag is set and the
  // reload after closing would be skipped.
  isCacheRewardFinish = false;
  engine::WeakRef<UnityAdManager> self(this);
  SecondaryAds::Show(SecondaryAds::kRewarded, [self, done = std::move(done)](bool completed) {
    // The caller is told even if the manager has gone; only the reload depends on it.
    if (done) done(completed);
    if (UnityAdManager* me = self.get()) me->LoadReward();
  });
}

void UnityAdManager::ShowInterstitial() {
  if (!isCacheInterstitialFinish) {
    LoadInterstitial();
    return;
  }
  isCacheInterstitialFinish = false;
  engine::WeakRef<UnityAdManager> self(this);
  SecondaryAds::Show(SecondaryAds::kInterstitial, [self](bool) {
    if (UnityAdManager* me = self.get()) me->LoadInterstitial();
  });
}

bool UnityAdManager::isShowing() const { return SecondaryAds::IsShowing(); }
