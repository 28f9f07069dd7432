#pragma once
#include <memory>
#include <string>

#include "game/ads/sdk/PrimaryAds.h"

// The banner at the bottom of the screen: made once, as wide as the safe area.
class BannerViewController {
 public:
  explicit BannerViewController(std::string unit) : unit_(std::move(unit)) {}
  // Creates the view if needed and loads it; posts GameEvent::BannerShow.
  void LoadAndShow();
  void Hide();
  ads::BannerView* view() const { return view_.get(); }

 private:
  std::string unit_;
  std::unique_ptr<ads::BannerView> view_;
};
