#pragma once
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The toast: a short text that hides itself after its time (scaled game time).
class TipPanel : public UIBase {
 public:
  static constexpr float kPaddingX = 56.0f, kPaddingY = 36.0f;

  engine::WeakRef<engine::ui::Text> tipText;
  engine::WeakRef<engine::ui::CanvasGroup> canvas;  // blocks input only while waiting
  engine::WeakRef<engine::GameObject> touchbg;      // full-screen blocker behind the toast
  float textSizeMinWidth = 200;
  float textSizeMaxWidth = 500;
  float timeHide = 1.5f;
  bool isHide = true;

  void OnShow(bool animation) override;
  void SetText(const std::string& text, float seconds);
  void showTouchBg();

 protected:
  void Update() override;

 private:
  // The box hugs the text: at least the minimum width, wrapping beyond the maximum.
  void FitBox();
};
