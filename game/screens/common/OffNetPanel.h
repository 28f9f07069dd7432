#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/UIBase.h"

// The offline notice. The ad dispatcher's connectivity check shows it and hides it; the retry
// button only spins for a moment, as the next probe decides.
class OffNetPanel : public UIBase {
 public:
  static constexpr float kSpinSeconds = 3.5f;
  static constexpr float kRetrySeconds = 3.0f;

  engine::WeakRef<engine::GameObject> Okbtn;
  engine::WeakRef<engine::GameObject> Icon;
  engine::Tween tween;

  void OnShow(bool animation) override;
  void OKtbn();

 private:
  void StopSpinner();
};
