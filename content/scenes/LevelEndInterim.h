#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/UIType.h"

// Until the level-end, revive and pause screens exist, this keeps a player playing on:
// - when a Mode 2 level is decided it says so in a toast and, after a short pause, starts the
//   next level after a win or the same level again after a loss. A full tray (whose revive offer
//   cannot open yet) counts as a declined revive: the level is lost.
// - the pause button and the back key, which stop the clock for a pause panel, get the clock
//   going again at once and say that pausing is not there yet.
// It stands aside by itself for every screen whose real panel is registered.
class LevelEndInterim : public engine::Component {
 public:
  static constexpr float kToastSeconds = 2.0f;
  static constexpr float kRestartDelay = 2.5f;   // from the decision to the next level's start
  static constexpr float kReviveGrace = 0.25f;   // after the revive offer would have opened

  // True when a panel template of that kind is registered (the real screen takes over).
  static bool HasPanel(UIType type);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnOverGame(int result);
  engine::Routine PlayOn(bool won);
  // After the HUD's pause entry stopped the clock for a panel that cannot open.
  void PlayOnAfterPause();

  bool handling_ = false;       // this level's end is being played out
  bool trayFullLost_ = false;   // the loss was posted here for a full tray
  float trayFullFor_ = 0.0f;
  bool clockRan_ = false;       // the level clock was running at the end of the last frame
};
