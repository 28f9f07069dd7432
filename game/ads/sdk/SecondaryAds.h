#pragma once
#include <functional>
#include <string>

// Stand-in for the secondary ad network's SDK: placements are loaded, then shown once, and the
// show reports whether the ad was watched to the end. Fill, latency and failures come from the
// configuration (ads.secondary).
namespace ads {

class SecondaryAds {
 public:
  static constexpr const char* kRewarded = "Rewarded_Android";
  static constexpr const char* kInterstitial = "Interstitial_Android";

  static void Initialize(const std::string& gameId, std::function<void(bool ok)> done);
  static bool IsInitialized();
  static void Load(const std::string& placement, std::function<void(bool loaded)> done);
  // Shows a loaded placement; `done(completed)`: watched to the end (false also when it failed).
  static void Show(const std::string& placement, std::function<void(bool completed)> done);
  static bool IsShowing();
  static void Reset();
};

}  // namespace ads
