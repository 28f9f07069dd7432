#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Object.h"
#include "game/ads/sdk/NetworkAdView.h"

// Stand-in for the primary ad network's SDK: consent, initialisation, full-screen ads (with the
// rewarded result reported on the network's own thread), the banner and the app-state
// notification. Fill, latency and failures come from the configuration (ads.primary).
namespace ads {

using AdErrorCallback = std::function<void(const std::string& error)>;  // empty error: fine

class PrimaryAds {
 public:
  // Consent. The request never tags the user as under the age of consent.
  static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, AdErrorCallback done);
  static bool IsConsentFormRequired();
  static void LoadAndShowConsentFormIfRequired(AdErrorCallback dismissed);
  static bool CanRequestAds();

  static void Initialize(std::function<void()> complete);

  // The application came back to the foreground (true) or left it (false).
  static void SetAppStateListener(std::function<void(bool foreground)> listener);
  static void NotifyAppState(bool foreground);

  // Back to a fresh install (tests).
  static void Reset();
};

enum class AdFormat { Interstitial, Rewarded, AppOpen };

class FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::unique_ptr<FullScreenAd> ad, const std::string& error)>;
  static void Load(AdFormat format, std::string unit, LoadCallback done);

  ~FullScreenAd();
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  // `onUserEarnedReward` runs on the network's thread, before the closed notification.
  void Show(std::function<void()> onUserEarnedReward = {});
  void Destroy();

  std::function<void()> OnAdFullScreenContentClosed;
  AdErrorCallback OnAdFullScreenContentFailed;

 private:
  FullScreenAd(AdFormat format, std::string unit) : format_(format), unit_(std::move(unit)) {}
  AdFormat format_;
  std::string unit_;
  bool shown_ = false, destroyed_ = false;
  engine::WeakRef<NetworkAdView> view_;
  std::thread rewardThread_;
};

struct AdSize {
  int width = 320, height = 50;
  static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};
enum class AdPosition { Bottom };

class BannerView {
 public:
  BannerView(std::string unit, AdSize size, AdPosition position);
  ~BannerView();
  void LoadAd();
  void Show();
  void Hide();
  void Destroy();
  bool isLoaded() const { return loaded_; }
  bool isVisible() const;

  std::function<void()> OnBannerAdLoaded;
  AdErrorCallback OnBannerAdLoadFailed;

 private:
  std::string unit_;
  AdSize size_;
  bool loaded_ = false, loading_ = false, wantShown_ = true;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::WeakRef<engine::GameObject> strip_;
  void Place();
};

}  // namespace ads
