/*
 * Stands in for the level's HUD where no scene exists. Starts, stops, added seconds, shown values
 * and the freeze bar land in public fields, which a test can also preset; the other calls do
 * nothing, and their queries give fixed answers such as 0, false or null.
 */
#pragma once
#include <vector>

#include "game/play/LevelHud.h"

// A clock that counts nothing down by itself: the test reads what the rules did to it.
class RecordingHud final : public LevelHud {
 public:
  int seconds = 0;
  bool running = false;
  std::vector<int> starts;  // every InitializeTimer
  std::vector<int> shown;   // every ShowClock
  float freezeBar = 0.0f;

  void InitializeTimer(int s) override {
    seconds = s;
    running = true;
    starts.push_back(s);
  }
  // Leaves `seconds` as it stands, so the value at the stop can still be read.
  void StopCountdown() override { running = false; }
  bool CountdownRunning() const override { return running; }
  int Seconds() const override { return seconds; }
  // Changes the count only: a stopped clock stays stopped and `starts` gains no entry.
  void AddSeconds(int s) override { seconds += s; }
  void ShowClock(int s) override { shown.push_back(s); }
  void RememberPauseTime() override {}
  int PauseTime() const override { return 0; }
  void MarkSkillTime() override {}
  void SetFreezeBar(float fill) override { freezeBar = fill; }
  bool GuideShown() const override { return false; }
  void GuideSkillEvent() override {}
  void TipFristMaskBtn() override {}
  void TutorialPick(int) override {}
  void ReshLevelCollectUI_Model2() override {}
  void CountCleared(int) override {}
  void StartProSkill() override {}
  engine::GameObject* EffectLayer() const override { return nullptr; }
  engine::ui::Image* ProgressBar() const override { return nullptr; }
  engine::GameObject* CollectTarget() const override { return nullptr; }
};
