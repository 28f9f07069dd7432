#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/play/LevelHud.h"
#include "game/screens/level/GameSceneUI_Confetti.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The overlay of a running level: level label, clock, collection counter, Mode 2 progress counter
// and bar, freeze bar, first-level tutorial, booster guide, pause entry and the confetti of a won
// level. It owns the level clock. There is one under each mode's root; each reacts to the level's
// start and end only while its own root is active, so a level end is handled once.
// The display references are set by the scene before the object is activated. The level's rules
// reach it only as a LevelHud.
class GameSceneUI : public engine::Component, public LevelHud {
 public:
  std::vector<engine::GameObject*> OrderImgs;
  engine::ui::Text* fpstex = nullptr;
  ConfettiBurst* CaidaiObj = nullptr;  // over the level-end panel
  engine::GameObject* turObj = nullptr;
  engine::GameObject* turTip = nullptr;
  engine::GameObject* turmask = nullptr;
  engine::GameObject* turclick = nullptr;
  engine::ParticleSystem* GreatePar = nullptr;
  engine::GameObject* turObj_First = nullptr;
  engine::GameObject* turmask_First = nullptr;
  engine::ui::Text* CurLevelTxt = nullptr;
  engine::GameObject* GuideObj = nullptr;
  engine::GameObject* CollectShow = nullptr;
  engine::ui::Text* CollectShowNum = nullptr;
  engine::GameObject* ShowEfPartic = nullptr;
  engine::ui::Image* Model_2_Pro = nullptr;
  engine::ui::Image* Model_2_TimePro = nullptr;
  engine::ui::Text* CurLevelClickedObjNum_TXT = nullptr;
  float _updateInterval = 1.0f;
  float _accum = 0.0f;
  int _frames = 0;
  float _timeLeft = 0.0f;
  std::array<engine::Transform*, 3> Turvector3{};
  engine::ui::Text* timerText = nullptr;
  // Where a collected gold item flies to (the collection counter).
  engine::GameObject* Model_2_CollectUI = nullptr;
  // The pause entry.
  engine::ui::Button* PauseButton = nullptr;
  // Mode 1 only: the play button's node, shown while the heap is on screen with no level under way.
  engine::GameObject* PlaygAME = nullptr;

  // The level's view of this HUD.
  void InitializeTimer(int seconds) override;
  void StopCountdown() override;
  bool CountdownRunning() const override { return countdown_ != 0; }
  int Seconds() const override { return totalSeconds; }
  void AddSeconds(int seconds) override { totalSeconds += seconds; }
  void ShowClock(int seconds) override;
  void RememberPauseTime() override { RemePauseTime = totalSeconds; }
  int PauseTime() const override { return RemePauseTime; }
  void MarkSkillTime() override { TotalSkillTime = totalSeconds; }
  void SetFreezeBar(float fill) override;
  bool GuideShown() const override;
  void GuideSkillEvent() override;
  void TipFristMaskBtn() override;
  void TutorialPick(int picks) override;
  void ReshLevelCollectUI_Model2() override;
  void CountCleared(int objects) override;
  void StartProSkill() override;
  engine::GameObject* EffectLayer() const override { return ShowEfPartic; }
  engine::ui::Image* ProgressBar() const override { return Model_2_Pro; }
  engine::GameObject* CollectTarget() const override { return Model_2_CollectUI; }
  void PulseCollectCounter() override;

  void UpdateTimerText();
  // "{0:00}:{1:00}" with whole minutes (not wrapped into hours) and the remaining seconds.
  static std::string FormatClock(int totalSeconds);
  void PausePanel();
  void GuideButtonOpen();
  void TurArrowClick(int i);
  void ReshLevelCollectUI();
  // Mode 1's order: one image per target kind with objects left, showing how many.
  void ReshOrderImgs();
  // The sprite of a kind's order image.
  static std::string OrderSprite(int kind);
  void Resh_Model2_Pro();
  void ChangeCameraNext(const std::string& value);
  // The play button: starts the heap level at CurLevelID the way every start goes (a heart spent,
  // the heart shop without one; no pre-level boosters) and hides the button.
  void PlayGame();

  // The HUD behind the level's view of it (every LevelHud of the game is one), or null.
  static GameSceneUI* Of(LevelHud* hud) { return dynamic_cast<GameSceneUI*>(hud); }
  static const GameSceneUI* Of(const LevelHud* hud) { return dynamic_cast<const GameSceneUI*>(hud); }

  // The running level's end has been posted (win, loss or quit).
  bool LevelEnded() const { return levelEnded_; }
  // True for the HUD under the Mode 2 root.
  bool IsModel2() const;
  // The root of this HUD's mode is active (only then it answers the level's start and end).
  bool ModeRootActive() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OnStartGame();
  void OnOverGame(int result);
  void InitData();
  void Inite_Model_2_Data();
  engine::Routine Countdown();
  void TimeUp();
  // The "skill_N" sibling of GuideObj the guide of this level points at, or null.
  engine::GameObject* GuideSlot() const;
  int Model2Num() const;
  int Model2LevelTime() const;
  int Model1LevelTime() const;
  // The three objects (or frame units) the first-level tutorial points at, in order.
  std::array<engine::Transform*, 3> TutorialSpots() const;
  void StartProSkill_Model1();

  // The clock: the seconds left, those remembered at an interruption, and the value when the
  // level's boosters became usable.
  int totalSeconds = 0;
  int RemePauseTime = 0;
  int TotalSkillTime = 0;
  engine::RoutineId countdown_ = 0;
  bool levelEnded_ = false;
};
