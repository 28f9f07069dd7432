#pragma once
#include <functional>

#include "game/core/Singleton.h"

// Drives the secondary network; the dispatcher reads its four flags.
class UnityAdManager : public Singleton<UnityAdManager> {
 public:
  static UnityAdManager* Instance() { return GetInstance(); }

  bool isCachingReward = false, isCacheRewardFinish = false;
  bool isCachingInterstitial = false, isCacheInterstitialFinish = false;

  void Init() override;
  // Shows the rewarded ad when one is cached (`done(completed)` later); otherwise only starts
  // loading one and `done` is not called.
  void ShowRewardedAd(std::function<void(bool)> done);
  void ShowInterstitial();
  bool isShowing() const;

 private:
  void LoadReward();
  void LoadInterstitial();
};
