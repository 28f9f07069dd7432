/*
 * Runs the clock and freeze boosters as timed routines of the owner, which share the countdown
 * held by the LevelHud. Clock() adds its bonus at once and leaves the restart for a second later;
 * Freeze() stops the countdown and leaves the restart to FreezeEnd(). Each pending routine is kept
 * by id, so a later booster or LevelOver() can cancel it before it acts.
 */
#include "game/play/ClockBoosters.h"

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/DelayToInvoke.h"
#include "game/play/GameManager.h"
#include "game/play/LevelHud.h"

namespace {

constexpr int kClockBonus = 10;
constexpr float kClockCountUp = 1.0f;
constexpr int kFreezeSeconds = 15;

// Under a pause, revive, level-end or guide screen the clock stays still: whoever closes that
// screen restarts it.
bool LevelInPlay() {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->LevelInPlay();
}

}  // namespace

// An id of 0 means nothing is pending. The routines zero their own id as they end, so a finished
// one is not stopped again.
void ClockBoosters::Stop(engine::RoutineId& routine) {
  if (routine != 0) owner_.StopCoroutine(routine);
  routine = 0;
}

void ClockBoosters::Clock() {
  LevelHud* hud = hud_();
  if (!hud) return;
  engine::Tween running = countUp_;
  countUp_ = engine::Tween{};
  running.Complete();  // a finished one does nothing
  Stop(restart_);

  // Read before the bonus is added: with 40 seconds left the display counts from 40 to 50, while
  // the hud's own total gets its 10 seconds at once.
  const int total = hud->Seconds();
  countUp_ = engine::Tweens::Int(
                 total, total + kClockBonus, kClockCountUp, [hud](int v) { hud->ShowClock(v); }, &owner_)
                 .SetEase(engine::Ease::Linear);
  hud->AddSeconds(kClockBonus);
  if (rule_ == UnderFreeze::RestartAtFreezeEnd ? freezeRunning_ : freezeHasRun_) return;
  hud->StopCountdown();
  restart_ = owner_.StartCoroutine(DelayToInvoke::DelayToInvokeDo(
      [this, hud] {
        restart_ = 0;
        if (LevelInPlay()) hud->InitializeTimer(hud->Seconds());
      },
      kClockCountUp));
}

void ClockBoosters::Freeze(engine::ParticleSystem* snow) {
  LevelHud* hud = hud_();
  if (!hud) return;
  if (snow) snow->Play(true);
  hud->StopCountdown();
  // A clock restart still pending would set the countdown going in the middle of the freeze.
  Stop(restart_);
  // A freeze that starts while another runs takes over its bar and its end.
  Stop(freezeBar_);
  Stop(freezeEnd_);
  hud->SetFreezeBar(1.0f);
  freezeBar_ = owner_.StartCoroutine(FreezeBar());
  freezeEnd_ = owner_.StartCoroutine(FreezeEnd(snow));
  freezeRunning_ = freezeHasRun_ = true;
}

engine::Routine ClockBoosters::FreezeBar() {
  // The bar drops once a second: 14/15 after the first, 0 after the fifteenth, when FreezeEnd() is
  // due too.
  for (int remaining = kFreezeSeconds - 1; remaining >= 0; --remaining) {
    co_await engine::WaitSeconds{1.0};
    if (LevelHud* hud = hud_()) hud->SetFreezeBar(static_cast<float>(remaining) / static_cast<float>(kFreezeSeconds));
  }
  freezeBar_ = 0;
}

engine::Routine ClockBoosters::FreezeEnd(engine::ParticleSystem* snow) {
  co_await engine::WaitSeconds{static_cast<double>(kFreezeSeconds)};
  freezeRunning_ = false;
  freezeEnd_ = 0;
  LevelHud* hud = hud_();
  if (hud && LevelInPlay()) hud->InitializeTimer(hud->Seconds());
  if (snow) snow->Stop(true);
}

void ClockBoosters::LevelOver(engine::ParticleSystem* snow) {
  Stop(restart_);
  Stop(freezeBar_);
  Stop(freezeEnd_);
  freezeRunning_ = false;
  if (snow) snow->Stop(true);
}
