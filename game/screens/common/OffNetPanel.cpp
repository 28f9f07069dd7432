/*
 * Swaps the retry button for a spinning icon and back. A press hides the button, starts an endless
 * turn and schedules StopSpinner for kRetrySeconds later. Showing the panel cancels that timer and
 * resets both, so it opens idle.
 */
#include "game/screens/common/OffNetPanel.h"

#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DelayToInvoke.h"
#include "game/core/MusicName.h"

void OffNetPanel::OnShow(bool animation) {
  StopAllCoroutines();
  StopSpinner();
  UIBase::OnShow(animation);
}

void OffNetPanel::StopSpinner() {
  if (engine::GameObject* icon = Icon.get()) {
    engine::Tweens::Kill(&icon->transform());
    icon->SetActive(false);
  }
  if (engine::GameObject* ok = Okbtn.get()) ok->SetActive(true);
}

void OffNetPanel::OKtbn() {
  engine::GameObject* icon = Icon.get();
  if (engine::GameObject* ok = Okbtn.get()) ok->SetActive(false);
  if (icon) {
    icon->SetActive(true);
    // The turn loops without end, so one still running must go before another starts.
    engine::Tweens::Kill(&icon->transform());
    icon->transform().SetLocalEulerAngles({0, 0, 0});
    tween =
        engine::Tweens::RotateLocal(icon->transform(), {0, 0, -360}, kSpinSeconds, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Restart);
  }
  AudioManager::Instance().PlaySound(MusicName::cancelMenu);
  // Drops an earlier press's timer, which would cut this spin short.
  StopAllCoroutines();
  StartCoroutine(DelayToInvoke::DelayToInvokeDo([this] { StopSpinner(); }, kRetrySeconds));
}
