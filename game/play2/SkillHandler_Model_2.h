#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/play/ClockBoosters.h"

namespace engine {
class ParticleSystem;
}
class Emoji_Model_2;
class GamePlayController;
class LevelHud;

// The Mode 2 boosters' handlers: it routes the Skill_Model_2 events and runs the clock and the
// freeze (ClockBoosters), the magnet, the lightning and the change. It works on the level's kinds
// and counts (GamePlayController), the tray and the frames through GameManager, and on the clock
// only through the Mode 2 HUD's LevelHud. Once a freeze has run in the scene, a clock booster
// leaves the countdown alone.
class SkillHandler_Model_2 : public engine::Component {
 public:
  // The freeze's snow, set by the scene.
  engine::ParticleSystem* ColdSkill = nullptr;

  // Clock and freeze.
  void ClockSkillvoid_Model2() { clock_.Clock(); }
  void ColdSkillvoid() { clock_.Freeze(ColdSkill); }
  // A freeze is holding the countdown: whoever resumes play leaves the clock to its end.
  bool FreezeRunning() const { return clock_.FreezeRunning(); }

  // Magnet and lightning (SkillHandler_Model_2_Citie.cpp).
  bool Skill_Citie_IfCanUse_Model_2();
  bool IsLive_1_Sortid_Model_2() const;
  bool IsLive_only2_Sortid_Model_2();
  // (kind, count) the magnet and the lightning take; kind 0 when no object is left.
  std::array<int, 2> Skill_GetEmojiID_Model_2() const;
  int Skill_GetEmojiNum_Model_2(int emojiid) const;
  // The choice with the pair rule of a tray holding six: (a3, 1).
  std::array<int, 2> SkillChoice_Model_2() const;
  void Skill_Citie_Model_2();
  void Skill_Light_Model_2(int indexnum);

  // Change (SkillHandler_Model_2_Change.cpp).
  void Skill_Change_Model_2();

 protected:
  void Awake() override;

 private:
  static GamePlayController* Controller();
  static LevelHud* Hud();
  // Objects of `kind` not yet in the tray.
  int RemainingOf(int kind) const;
  // The kind's objects reordered by their frame's layer, lowest first; null for an unknown kind.
  std::vector<Emoji_Model_2*>* SortByLayer_Model_2(int kind);

  ClockBoosters clock_{*this, &Hud, ClockBoosters::UnderFreeze::LeaveForTheScene};
};
