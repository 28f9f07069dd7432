#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
class ParticleSystem;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

// The overlay of a running level: level label, clock, collection counter, Mode 2 progress counter
// and bar, freeze bar, first-level tutorial, booster guide, pause entry and the confetti of a won
// level. It owns the level clock. There is one under each mode's root; each reacts to the level's
// start and end only while its own root is active, so a level end is handled once.
// The display references are set by the scene before the object is activated.
class GameSceneUI : public engine::Component {
 public:
  std::vector<engine::GameObject*> OrderImgs;
  engine::ui::Text* fpstex = nullptr;
  engine::ParticleSystem* CaidaiObj = nullptr;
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
  int totalSeconds = 0;
  engine::ui::Text* timerText = nullptr;
  int RemePauseTime = 0;
  // Where a collected gold item flies to (the collection counter).
  engine::GameObject* Model_2_CollectUI = nullptr;
  // The clock value when the level's clock was first started (the boosters read it).
  int TotalSkillTime = 0;
  // The pause entry.
  engine::ui::Button* PauseButton = nullptr;

  // Stops a running countdown, sets the clock to `seconds`, shows it and starts a new countdown.
  void InitializeTimer(int seconds);
  // Stops the countdown; totalSeconds keeps its value.
  void StopCountdown();
  bool CountdownRunning() const { return countdown_ != 0; }
  void UpdateTimerText();
  // "{0:00}:{1:00}" with whole minutes (not wrapped into hours) and the remaining seconds.
  static std::string FormatClock(int totalSeconds);
  void ShowOverGame();
  void PausePanel();
  void StartProSkill();
  void GuideSkillEvent();
  void GuideButtonOpen();
  void TipFristMaskBtn();
  void TurArrowClick(int i);
  // Canvas-anchored position of a world point: (vx * W - W/2, vy * H - H/2).
  static glm::vec2 WorldToUGUIPosition(const engine::ui::RectTransform& canvas, const engine::Camera& camera,
                                       const glm::vec3& world);
  void ReshLevelCollectUI();
  void ReshLevelCollectUI_Model2();
  void Resh_Model2_Pro();
  void ChangeCameraNext(const std::string& value);

  // The running level's end has been posted (win, loss or quit).
  bool LevelEnded() const { return levelEnded_; }
  // True for the HUD under the Mode 2 root.
  bool IsModel2() const;
  // The root of this HUD's mode is active (only then it answers the level's start and end).
  bool ModeRootActive() const;

 protected:
  void Awake() override;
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

  engine::RoutineId countdown_ = 0;
  bool levelEnded_ = false;
};
