/*
 * Takes the primary network from consent to loaded ads. Init creates the ad holders and asks for
 * consent; once ads may be requested, initialisation starts, and its completion installs the
 * app-state listener and preloads. The holders live from Init to Release, and the show methods use
 * them unchecked, so callers ask the readiness methods first.
 */
#include "game/ads/AdmobManager.h"

#include <spdlog/spdlog.h>

#include "game/ads/UnityAdManager.h"
#include "game/data/SaveData.h"
#include "game/net/AppConfig.h"

void AdmobManager::Init() {
  const AdNetworkConfig& c = AppConfig::Get().primary;
  InterstitialAdController = std::make_unique<FullScreenAdHolder>(ads::AdFormat::Interstitial, c.interstitialUnit);
  rewardedAdController = std::make_unique<FullScreenAdHolder>(ads::AdFormat::Rewarded, c.rewardedUnit);
  appOpenAdController = std::make_unique<FullScreenAdHolder>(ads::AdFormat::AppOpen, c.appOpenUnit);
  bannerViewController = std::make_unique<BannerViewController>(c.bannerUnit);

  engine::WeakRef<AdmobManager> self(this);
  ads::PrimaryAds::RequestConsentInfoUpdate(false, [self](const std::string& error) {
    AdmobManager* me = self.get();
    if (!me) return;
    // A failed update ends only this path; consent stored by an earlier run can still start the
    // ads at the end of Init.
    if (!error.empty()) {
      spdlog::info("ads: consent update failed: {}", error);
      return;
    }
    ads::PrimaryAds::LoadAndShowConsentFormIfRequired([self](const std::string& formError) {
      if (!formError.empty()) spdlog::info("ads: consent form: {}", formError);
      if (AdmobManager* m = self.get(); m && ads::PrimaryAds::CanRequestAds()) m->InitializeOnce();
    });
  });
  // A consent given in an earlier run allows ads at once.
  if (ads::PrimaryAds::CanRequestAds()) InitializeOnce();
}

// Both the consent callback and the check at the end of Init can get here. The flag is set before
// the asynchronous call, so the second arrival is dropped even while the first is still
// initialising.
void AdmobManager::InitializeOnce() {
  if (initStarted_) return;
  initStarted_ = true;
  engine::WeakRef<AdmobManager> self(this);
  ads::PrimaryAds::Initialize([self] {
    AdmobManager* me = self.get();
    if (!me) return;
    me->initialized_ = true;
    ads::PrimaryAds::SetAppStateListener([self](bool foreground) {
      if (AdmobManager* m = self.get()) m->OnAppState(foreground);
    });
    if (ads::PrimaryAds::CanRequestAds()) me->Preload();
  });
}

void AdmobManager::Preload() {
  // Only the banner waits for the accepted terms; the full-screen ads load regardless.
  // ToAdmobPreloadAds runs this again after acceptance, which brings the banner in.
  if (SaveData::Instance().isAcceptProctol) bannerViewController->LoadAndShow();
  InterstitialAdController->Load();
  rewardedAdController->Load();
  appOpenAdController->Load();
}

void AdmobManager::ToAdmobPreloadAds() {
  if (ads::PrimaryAds::CanRequestAds()) Preload();
}

bool AdmobManager::ShowRewarded(std::function<void()> onReward, std::function<void()> onClosed) {
  // The holder takes the close callback first and the reward callback second, the reverse of this
  // method's own order.
  return rewardedAdController->Show(std::move(onClosed), std::move(onReward));
}

bool AdmobManager::ShowInterstitial(std::function<void()> onClosed) {
  return InterstitialAdController->Show(std::move(onClosed));
}

bool AdmobManager::IsShowingFullScreen() const {
  return InterstitialAdController->isShowing() || rewardedAdController->isShowing() || appOpenAdController->isShowing();
}

// Shows the app-open ad on a return to the foreground, but not over a full-screen ad of either
// network that is still showing.
void AdmobManager::OnAppState(bool foreground) {
  if (!foreground || !SaveData::Instance().isAcceptProctol) return;
  UnityAdManager* unity = UnityAdManager::Instance();
  if (IsShowingFullScreen() || (unity && unity->isShowing())) return;
  appOpenAdController->Show({});
}

void AdmobManager::Release() {
  // The listener goes first, because OnAppState uses the holders that are reset next.
  ads::PrimaryAds::SetAppStateListener({});
  InterstitialAdController.reset();
  rewardedAdController.reset();
  appOpenAdController.reset();
  bannerViewController.reset();
}
