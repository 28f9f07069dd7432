#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdsPanel.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"

// The house ad: our own video and interstitial, with daily limits kept in stored settings.
class OurAdsManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "OurAdsManager";
  // The stored limits: shows today and the clock value of the last show, per kind of ad.
  static constexpr const char* kWatchCountKey = keys::kDailyWatchOurAdsCount;
  static constexpr const char* kInterCountKey = keys::kDailyInterstitialOurAdsCount;
  static constexpr const char* kWatchTimeKey = keys::kLastDailyWatchOurAdsTime;
  static constexpr const char* kInterTimeKey = keys::kLastDailyInterstitialOurAdsTime;

  // Made on first use, on a persistent object.
  static OurAdsManager& Instance();
  static bool Exists();

  int dailyWatchCount = 0;
  int dailyInterstitialCount = 0;
  std::string lastDailyWatchOurAdsTime = "0";
  std::string lastDailyInterstitialOurAdsTime = "0";
  engine::WeakRef<AdsPanel> adsPanel;

  void ShowRewardedAd(std::function<void(bool)> callback);
  void ShowInterstitial(std::function<void(bool)> callback);
  bool IsCanShowInterstitial();
  // The house ad is on screen.
  bool Showing() const { return adsPanel && adsPanel->gameObject().activeSelf(); }
  // The panel raises the counts.
  void AddWatchCount();
  void AddInterstitialCount();

  // Local time as the number yyyyMMddHHmm.
  static std::int64_t ClockValue(DateTime time);

 protected:
  void Awake() override;

 private:
  // Resets a count left from an earlier day; answers whether a show is allowed now.
  bool Allowed(const char* countKey, const char* timeKey, int& count, std::string& last);
  // Shows the house ad of `type` and stamps `last` with the time; false when it cannot show.
  bool Open(AdsPanel::AdsType type, std::function<void(bool)> callback, const char* timeKey, std::string& last);
  static inline engine::WeakRef<OurAdsManager> instance_;
};
