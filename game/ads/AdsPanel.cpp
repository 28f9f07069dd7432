/*
 * Runs the house video ad from start to payout. StartAd resets the panel and stores the callback,
 * Update reveals buttons and banner as the clip advances, and Close decides the result from the
 * playback position. Skip and Continue switch isPause, which freezes that progress while the tip
 * is open.
 */
#include "game/ads/AdsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/ads/OurAdsManager.h"
#include "game/ads/StoreLink.h"
#include "game/core/OurGameAnalysis.h"
#include "game/core/UIManager.h"
#include "game/data/StoredKeys.h"

using engine::Input;

void AdsPanel::SetShown(const engine::WeakRef<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* go = ref.get()) go->SetActive(shown);
}

bool AdsPanel::Shown(const engine::WeakRef<engine::GameObject>& ref) {
  engine::GameObject* go = ref.get();
  return go && go->activeSelf();
}

bool AdsPanel::Playable() const {
  engine::VideoPlayer* v = videoPlayer.get();
  return v && v->isPrepared() && v->error().empty() && v->length > 0;
}

// Playable also rules out a missing player, so it must be tested before the length and time are
// read.
bool AdsPanel::watchedToEnd() const {
  engine::VideoPlayer* v = videoPlayer.get();
  return Playable() && v->length - v->time() <= kPaySlack;
}

void AdsPanel::StartAd(AdsType type, std::function<void(bool)> callback) {
  adType = type;
  ShowVideoRewardFun = std::move(callback);
  isPause = false;
  UIManager::Instance().ClaimBackKey(this);
  if (engine::VideoPlayer* v = videoPlayer.get()) {
    v->Stop();
    v->Play();
  }
  for (auto* ref : {&closeBtn, &skipBtn, &smallBanner, &endPicture, &tip}) SetShown(*ref, false);
  // Undoes what Update did to the countdown during the previous ad, when it was made transparent
  // or switched off.
  if (engine::ui::Image* img = countdownImage.get()) {
    img->gameObject().SetActive(true);
    img->color = kCountdownBack;
  }
}

void AdsPanel::SlideBannerIn() {
  engine::GameObject* banner = smallBanner.get();
  auto* rect = banner ? banner->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  engine::Tweens::Kill(rect);
  const glm::vec2 home = rect->anchoredPosition;
  // Starts 400 units up the y axis and returns to the resting place: a home of (0, -50) starts at
  // (0, 350).
  rect->anchoredPosition = home + glm::vec2(0, 400);
  engine::ui::UITweens::AnchorPos(*rect, home, 0.3f).SetUpdate(true);
}

void AdsPanel::Update() {
  if (Input::GetKeyDown(Input::Key::Escape) || Input::GetKeyDown(Input::Key::B)) {
    // The back key first dismisses the tip, otherwise closes the ad if the close button is
    // visible, and does nothing before that.
    if (isPause)
      Continue();
    else if (Shown(closeBtn))
      Close();
    return;
  }
  if (isPause) return;
  engine::VideoPlayer* v = videoPlayer.get();
  const double pos = v ? v->time() : 0;
  const double len = v ? v->length : 0;
  // A clip that cannot play is over at once: it can be closed, and it pays nothing.
  const bool finished = !Playable() || len - pos <= kEndSlack;
  engine::ui::Text* text = countdownText.get();
  engine::ui::Image* countdown = countdownImage.get();
  if (adType == VIDEO) {
    if (finished) {
      SetShown(endPicture, true);
      SetShown(closeBtn, true);
      SetShown(skipBtn, false);
      if (countdown) countdown->gameObject().SetActive(false);
    } else if (pos >= kSkipAfter && !Shown(skipBtn)) {
      // The button's visibility doubles as the marker that this step has run, so the banner slides
      // in once per ad and not on every frame.
      SetShown(skipBtn, true);
      SetShown(smallBanner, true);
      if (countdown) countdown->color.a = 0;
      SlideBannerIn();
    }
    // Shows the time left in the whole clip, rounded up: 30 s long at 12.4 s reads 18s. The clamp
    // keeps it from going below zero.
    if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, len - pos)))) + "s");
  } else {
    if (finished) {
      SetShown(endPicture, true);
      SetShown(closeBtn, true);
    } else if (pos >= kSkipAfter && !Shown(closeBtn)) {
      // Other ad types can be closed early, so their countdown runs to the moment this button
      // appears and not to the end of the clip.
      SetShown(closeBtn, true);
      SetShown(smallBanner, true);
      if (countdown) countdown->gameObject().SetActive(false);
      SlideBannerIn();
    }
    if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(std::max(0.0, kSkipAfter - pos)))) + "s");
  }
}

// Does not end the ad: it pauses the clip and opens the tip, from which Continue picks the ad up
// again.
void AdsPanel::Skip() {
  if (engine::VideoPlayer* v = videoPlayer.get()) v->Pause();
  isPause = true;
  SetShown(tip, true);
  if (engine::Transform* pic = tipPicture.get()) {
    pic->SetLocalScale(glm::vec3(0.5f));
    engine::Tweens::Scale(*pic, 1.0f, 0.35f).SetEase(engine::Ease::OutBack).SetUpdate(true);
  }
}

void AdsPanel::Continue() {
  SetShown(tip, false);
  isPause = false;
  if (engine::VideoPlayer* v = videoPlayer.get()) v->Resume();
}

void AdsPanel::Close() {
  // The callback is taken out of the field before it is called, so it can start another ad, whose
  // own callback then stays in place.
  auto callback = std::move(ShowVideoRewardFun);
  ShowVideoRewardFun = nullptr;
  // Must be read before Stop, while the player still holds the position that was reached.
  const bool watched = watchedToEnd();
  if (engine::VideoPlayer* v = videoPlayer.get()) v->Stop();
  gameObject().SetActive(false);
  OurAdsManager& house = OurAdsManager::Instance();
  // A VIDEO ad pays only when watched to the end, while the other types report success even when
  // closed early. The panel is already hidden when the callback runs.
  if (watched) {
    if (adType == VIDEO) house.AddWatchCount();
    if (callback) callback(true);
  } else if (adType == VIDEO) {
    if (callback) callback(false);
  } else {
    house.AddInterstitialCount();
    if (callback) callback(true);
  }
}

void AdsPanel::OpenPromotedApp() {
  StoreLink::Application_link(pkgName, StoreLink::kMarket);
  OurGameAnalysis::Event(analytics::kClickOurVideo);
}
