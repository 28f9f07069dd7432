#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The full-screen house ad: our video with a countdown, a skip button (video) or a close
// button (interstitial) after 5 s, a small banner of the promoted app, an end picture and a
// give-up tip. Only a video that really played to its end pays.
class AdsPanel : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Ads/AdsPanel";
  static constexpr double kSkipAfter = 5.0;
  static constexpr double kEndSlack = 0.1;
  // The countdown's pill: dark under its white seconds, so they read over any frame of the clip.
  static constexpr glm::vec4 kCountdownBack{0.0f, 0.0f, 0.0f, 0.6f};
  enum AdsType { INTER = 0, VIDEO = 1 };

  engine::WeakRef<engine::VideoPlayer> videoPlayer;
  engine::WeakRef<engine::GameObject> closeBtn, skipBtn, smallBanner, endPicture, tip;
  engine::WeakRef<engine::Transform> tipPicture;
  engine::WeakRef<engine::ui::Image> countdownImage;
  engine::WeakRef<engine::ui::Text> countdownText;
  AdsType adType = VIDEO;
  std::function<void(bool)> ShowVideoRewardFun;
  bool isPause = false;
  std::string pkgName;  // the promoted app (the configured house package)

  void StartAd(AdsType type, std::function<void(bool)> callback);
  void Skip();
  void Continue();
  void GiveUp() { Close(); }
  void Close();
  void OpenPromotedApp();
  static constexpr double kPaySlack = 0.2;
  // The clip played to (within kPaySlack of) its end; never for a clip that did not prepare,
  // has no length or failed.
  bool watchedToEnd() const;

 protected:
  void Update() override;

 private:
  bool Playable() const;
  void SlideBannerIn();
  static void SetShown(const engine::WeakRef<engine::GameObject>& ref, bool shown);
  static bool Shown(const engine::WeakRef<engine::GameObject>& ref);
};
