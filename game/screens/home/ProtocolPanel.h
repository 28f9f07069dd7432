#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/UIBase.h"

// The terms: shown over the home until the player accepts them. Accepting starts the first
// level at once, with ten minutes of infinite hearts; closing leaves the game.
class ProtocolPanel : public UIBase {
 public:
  static constexpr float kClossDelay = 3.0f;  // the close button waits this long after each show
  static constexpr int kWelcomeInfiniteMinutes = 10;

  engine::WeakRef<engine::GameObject> Closs;  // the close button, hidden at first

  void OnShow(bool animation) override;
  void AcceptTouch();
  void onClose();
  void PolicyTouch();
  // The terms are the panel's own text; there is nothing further to open.
  void TermsTouch() {}

 private:
  engine::RoutineId clossDelay_ = 0;
};
