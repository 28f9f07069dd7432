/*
 * Shows and hides one banner at the bottom of the screen and tells the rest of the game through
 * events. The first LoadAndShow creates the view; later calls reuse it but request a fresh ad.
 */
#include "game/ads/BannerViewController.h"

#include <spdlog/spdlog.h>

#include "engine/input/Screen.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"

void BannerViewController::LoadAndShow() {
  if (!view_) {
    const glm::vec4 safe = engine::Screen::safeArea();
    const float width = safe.z > 0 ? safe.z : static_cast<float>(engine::Screen::width());
    // Screen pixels to device-independent units (160 dpi is one unit a pixel).
    const float scale = std::max(1.0f, engine::Screen::dpi() / 160.0f);
    // A 1080 pixel width at 480 dpi gives a scale of 3 and a banner 360 units wide.
    const auto size = ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(static_cast<int>(width / scale));
    view_ = std::make_unique<ads::BannerView>(unit_, size, ads::AdPosition::Bottom);
    view_->OnBannerAdLoadFailed = [](const std::string& error) {
      spdlog::info("ads: banner failed to load: {}", error);
    };
  }
  view_->LoadAd();
  view_->Show();
  EventManager<GameEvent>::PostNotification(GameEvent::BannerShow, nullptr);
}

void BannerViewController::Hide() {
  if (view_) view_->Hide();
  // Posted even if no banner was ever made, so listeners must accept a hide without a show.
  EventManager<GameEvent>::PostNotification(GameEvent::BannerHide, nullptr);
}
