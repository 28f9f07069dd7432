#pragma once
#include <array>

#include "engine/core/Component.h"
#include "game/play/ClockBoosters.h"

namespace engine {
class ParticleSystem;
}
class GamePlayController;
class LevelHud;
class Store;

// The heap mode's boosters: it routes the Skill events to the tray (undo, lightning) and runs
// the clock and the freeze (ClockBoosters, on the heap mode's own HUD) and the magnet. A clock
// booster under a freeze leaves the countdown's restart to the freeze's end. The fan is handled
// by every object.
class SkillHandler_Model_1 : public engine::Component {
 public:
  // The freeze's snow, set by the scene.
  engine::ParticleSystem* ColdSkill = nullptr;

  void ClockSkillvoid() { clock_.Clock(); }
  void ColdSkillvoid() { clock_.Freeze(ColdSkill); }
  bool FreezeRunning() const { return clock_.FreezeRunning(); }

  // The magnet: usable, its choice (kind, count; kind 0 for none) and the pick.
  bool Skill_Citie_IfCanUse();
  bool IsLive_1_Sortid() const;
  bool IsLive_only2_Sortid();
  std::array<int, 2> Skill_GetEmojiID() const;
  int Skill_GetEmojiNum(int emojiid) const;
  // The choice with the pair rule of a tray one short of full.
  std::array<int, 2> SkillChoice();
  // False, with nothing taken, when the choice is no kind.
  bool Skill_Citie();

 protected:
  void Awake() override;

 private:
  static GamePlayController* Controller();
  static LevelHud* Hud();
  static Store* Tray();
  ClockBoosters clock_{*this, &Hud, ClockBoosters::UnderFreeze::RestartAtFreezeEnd};
};
