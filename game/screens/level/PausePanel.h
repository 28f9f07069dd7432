#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/UIBase.h"

// The pause of a running Mode 2 level: the clock stands and taps are blocked while it is open;
// the sound, music and vibration switches; resume, or quit to the home screen.
class PausePanel : public UIBase {
 public:
  // The "off" marks of the switches.
  engine::WeakRef<engine::GameObject> SoundObj, MusicObj, VibrateObj;
  engine::WeakRef<engine::ui::Button> SoundButton, MusicButton, VibrateButton, ResumeButton, CloseButton, QuitButton;

  void OnShow(bool animation) override;
  // The back key closes the pause as the resume button does.
  void AndroidKeyBack() override;
  void SoundBtn();
  void MusicBtn();
  void VibrateBtn();
  void ResumeBtn();
  void ClossBtn();
  void QuitBtn();

 protected:
  void Awake() override;

 private:
  void RefreshMarks();
  void Resume();
};
