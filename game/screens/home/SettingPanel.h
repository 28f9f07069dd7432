#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/UIBase.h"

// The settings of the home: the sound, music and vibration switches, and the store page to rate
// the game.
class SettingPanel : public UIBase {
 public:
  // The "off" mark of each switch.
  engine::WeakRef<engine::GameObject> SoundObj, MusicObj, VibrateObj;
  engine::WeakRef<engine::ui::Button> SoundButton, MusicButton, VibrateButton, RateButton, CloseButton;

  void OnShow(bool animation) override;
  void SoundBtn();
  void MusicBtn();
  void VibrateBtn();
  void RateUSBtn();
  void ClossBtn();

 private:
  void RefreshMarks();
};
