#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
}
class GamePlayController;
class LevelHud;
class Store;

// The heap mode's boosters: it routes the Skill events to the tray (undo, lightning) and runs
// the clock (+10 seconds), the freeze (15 seconds without the countdown) and the magnet. The
// clock and the freeze act on the heap mode's own HUD. The fan is handled by every object.
class SkillHandler_Model_1 : public engine::Component {
 public:
  engine::ParticleSystem* ColdSkill = nullptr;
  engine::Tween ClockTimeAni;
  engine::RoutineId ClockTimeCoroutine = 0;
  engine::RoutineId ColdSkillCoroutine = 0;

  void ClockSkillvoid();
  void AnimateTimer(int totalSeconds, int targetSeconds, float duration);
  void ColdSkillvoid();
  bool FreezeRunning() const { return freezeRunning_; }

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
  engine::Routine ColdBar();
  engine::Routine ColdEnd();
  engine::RoutineId coldBar_ = 0;
  bool freezeRunning_ = false;
};
