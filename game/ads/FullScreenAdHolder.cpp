/*
 * Runs one full-screen ad through load, show and reload. `loading_` and `showing_` keep Load from
 * starting twice or destroying the ad on screen, and the shared `alive_` flag guards callbacks
 * that may outlast the holder.
 */
#include "game/ads/FullScreenAdHolder.h"

#include <spdlog/spdlog.h>

#include "game/ads/sdk/AdTimers.h"

void FullScreenAdHolder::Load() {
  if (!ads::PrimaryAds::CanRequestAds() || loading_ || showing_) return;
  ad_.reset();
  loading_ = true;
  ads::FullScreenAd::Load(format_, unit_,
                          [this, alive = alive_](std::unique_ptr<ads::FullScreenAd> ad, const std::string& error) {
                            // Must come before any member is touched: after the destructor, `this`
                            // is no longer valid, while the captured flag still is.
                            if (!*alive) return;
                            loading_ = false;
                            if (!ad) {
                              spdlog::info("ads: {} failed to load: {}", unit_, error);
                              return;
                            }
                            ad_ = std::move(ad);
                          });
}

bool FullScreenAdHolder::IsReady() {
  if (ad_ && ad_->CanShowAd()) return true;
  Load();
  return false;
}

bool FullScreenAdHolder::Show(std::function<void()> onClosed, std::function<void()> onReward) {
  // IsReady has already started a load when it answers false.
  if (!IsReady()) return false;
  showing_ = true;
  ad_->OnAdFullScreenContentClosed = [this, alive = alive_, onClosed = std::move(onClosed)] {
    showing_ = false;
    if (onClosed) onClosed();
    // The next load replaces the ad whose callback this is: not from inside it.
    ads::AdTimers::After(0, [this, alive] {
      if (*alive) Load();
    });
  };
  // Clearing the flag lets Load run again. `onClosed` is not called on this path.
  ad_->OnAdFullScreenContentFailed = [this](const std::string& error) {
    showing_ = false;
    spdlog::info("ads: {} failed to show: {}", unit_, error);
  };
  ad_->Show(std::move(onReward));
  return true;
}
