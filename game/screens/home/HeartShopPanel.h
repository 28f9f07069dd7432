#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The heart shop: the hearts held and the countdown to the next, a heart for a rewarded video,
// and, opened by a level start without hearts, that level for a video.
class HeartShopPanel : public UIBase {
 public:
  engine::WeakRef<engine::ui::Text> HeartNum, HeartTime;
  engine::WeakRef<engine::ui::Text> HintTxt, VideoLabel;
  engine::WeakRef<engine::ui::Button> VideoButton, CloseButton;
  // Opened from the home's hearts button (set right after opening); otherwise a start found none.
  bool IsBtnClickHeartShop = false;

  void OnShow(bool animation) override;
  void ADsFreeGetHeart();
  void ClossBtn();
  // What a watched video pays.
  void OnVideoWatched();

 protected:
  void Update() override;
};
