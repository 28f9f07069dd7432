#pragma once

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

// What the rules of a running level ask of its screen: the level clock, the freeze bar, the
// booster guide and the first-level tutorial, the collection counter, the pre-level boosters,
// and the nodes the tray's effects fly to. The level's HUD implements it and the scene hands it
// to GameManager, so the rules never see the HUD's layout and the HUD never decides a level.
class LevelHud {
 public:
  // --- the clock (the HUD owns it: a one-second countdown whose expiry loses the level) ---
  // Stops a running countdown, sets the clock to `seconds`, shows it and starts a new countdown.
  virtual void InitializeTimer(int seconds) = 0;
  // Stops the countdown; the seconds left keep their value.
  virtual void StopCountdown() = 0;
  virtual bool CountdownRunning() const = 0;
  // The seconds left on the clock.
  virtual int Seconds() const = 0;
  // Adds to the seconds left without touching the countdown or the text.
  virtual void AddSeconds(int seconds) = 0;
  // Shows `seconds` on the clock without changing it (the clock booster's count-up).
  virtual void ShowClock(int seconds) = 0;
  // The clock is interrupted (pause, full tray): the seconds left are remembered for the resume.
  virtual void RememberPauseTime() = 0;
  // The seconds remembered by the last interruption.
  virtual int PauseTime() const = 0;
  // The clock's value as the level's boosters become usable (the guide or the opening).
  virtual void MarkSkillTime() = 0;

  // --- the freeze bar: 1 full, 0 empty ---
  virtual void SetFreezeBar(float fill) = 0;

  // --- guide and tutorial ---
  // The booster guide is on screen: the level waits for it.
  virtual bool GuideShown() const = 0;
  // Shows the booster guide of a guide level.
  virtual void GuideSkillEvent() = 0;
  // Starts the first-level tutorial over the level's first units.
  virtual void TipFristMaskBtn() = 0;
  // The first-level tutorial after the player's `picks`-th pick (1, 2, 3).
  virtual void TutorialPick(int picks) = 0;

  // --- counters and pre-level boosters ---
  virtual void ReshLevelCollectUI_Model2() = 0;
  // Objects cleared without a merge (the lightning): the progress counter and bar take them.
  virtual void CountCleared(int objects) = 0;
  // A collection item was picked: the counter pulses.
  virtual void PulseCollectCounter() {}
  virtual void StartProSkill() = 0;

  // --- where the tray's effects go (null when the HUD has none) ---
  // The parent of the flying effects.
  virtual engine::GameObject* EffectLayer() const = 0;
  // The level's progress bar a merge flies to.
  virtual engine::ui::Image* ProgressBar() const = 0;
  // The collection counter a gold object flies to.
  virtual engine::GameObject* CollectTarget() const = 0;

 protected:
  ~LevelHud() = default;
};
