#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/ads/sdk/PrimaryAds.h"

// Keeps one full-screen ad of the primary network loaded: loads only when ads may be requested
// and no load runs, destroys the previous ad before a new load, and loads the next one when a
// shown ad closes. The interstitial, rewarded and app-open holders are three of these.
class FullScreenAdHolder {
 public:
  FullScreenAdHolder(ads::AdFormat format, std::string unit) : format_(format), unit_(std::move(unit)) {}
  ~FullScreenAdHolder() { *alive_ = false; }

  void Load();
  // An ad exists and the network says it can be shown. Asking starts a load when there is none.
  bool IsReady();
  // False (and a load starts) when none is ready. `onClosed` runs when the shown ad closes;
  // `onReward` runs on the network's thread.
  bool Show(std::function<void()> onClosed, std::function<void()> onReward = {});
  bool isShowing() const { return showing_; }

 private:
  ads::AdFormat format_;
  std::string unit_;
  std::unique_ptr<ads::FullScreenAd> ad_;
  bool loading_ = false, showing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
