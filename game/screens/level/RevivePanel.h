#pragma once
#include "engine/ui/Button.h"
#include "game/core/UIBase.h"

// The revive offer of a full Mode 2 tray: a rewarded video takes the last picks back out of the
// tray and the level goes on; closing it loses the level.
class RevivePanel : public UIBase {
 public:
  static constexpr int kUndos = 3;

  engine::WeakRef<engine::ui::Button> VideoBtn, CloseBtn;

  void OnShow(bool animation) override;
  void ReviveBtn_Video();
  void Revive_ClossBtn();
  // What a watched video pays: the undos, the clock again and play.
  void Revive();

 protected:
  void Awake() override;
};
