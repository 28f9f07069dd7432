#pragma once
#include <functional>
#include <memory>

#include "game/ads/BannerViewController.h"
#include "game/ads/FullScreenAdHolder.h"
#include "game/core/Singleton.h"

// Drives the primary network: consent, initialisation, loading and showing.
class AdmobManager : public Singleton<AdmobManager> {
 public:
  static AdmobManager* Instance() { return GetInstance(); }

  std::unique_ptr<FullScreenAdHolder> InterstitialAdController;
  std::unique_ptr<FullScreenAdHolder> rewardedAdController;
  std::unique_ptr<FullScreenAdHolder> appOpenAdController;
  std::unique_ptr<BannerViewController> bannerViewController;

  void Init() override;
  void Release() override;
  // The player accepted the terms: load the banner and the three full-screen ads.
  void ToAdmobPreloadAds();

  bool IsRewardedReady() { return rewardedAdController && rewardedAdController->IsReady(); }
  bool IsInterstitialReady() { return InterstitialAdController && InterstitialAdController->IsReady(); }
  // `onReward` on the network's thread, `onClosed` on the main thread after it.
  bool ShowRewarded(std::function<void()> onReward, std::function<void()> onClosed);
  bool ShowInterstitial(std::function<void()> onClosed);
  bool IsShowingFullScreen() const;
  bool isInitialized() const { return initialized_; }

 private:
  void InitializeOnce();
  void Preload();
  void OnAppState(bool foreground);
  bool initialized_ = false, initStarted_ = false;
};
