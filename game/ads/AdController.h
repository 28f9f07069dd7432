#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/ads/MainThreadQueue.h"
#include "game/core/Singleton.h"

enum class AdType { Admob = 0, UnityAd = 1, OurAd = 2 };

// The one entry point for ads: picks the source in a fixed order (primary network, secondary
// network, house ad) and reports the outcome. Every frame it also runs the offline monitor.
class AdController : public Singleton<AdController> {
 public:
  using AdAction = std::function<void(bool success, AdType type)>;
  static constexpr float kMonitorStep = 0.25f;
  static constexpr float kCheckConnected = 60.0f;
  static constexpr float kCheckFailed = 10.0f;

  static AdController* Instance() { return GetInstance(); }

  AdAction actionRewardFun;
  AdAction actionInterFun;
  std::string EventKey1, EventKey2;

  // Offline monitor.
  float passTime = 0;
  float deltaNetworkCheckTime = kCheckFailed;
  float deltaCalcTime = 0;
  int networkFailedTimes = 0;

  void Init() override;
  void ShowRewardAd(AdAction action, std::string msg, std::string msg2 = {});
  void ShowInterstitialAd(AdAction action);
  bool IsInterstitialLoaded();
  // A full-screen ad of any network, or the house ad, covers the screen.
  static bool FullScreenAdShowing();

 protected:
  void Update() override;

 private:
  void SendEvent(const char* name) const;
  void ShowHouseVideo();
  void RunOfflineMonitor(float dt);
  // Shared with the network's thread, which must not touch engine objects (not even to ask
  // whether this service still lives).
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
};
