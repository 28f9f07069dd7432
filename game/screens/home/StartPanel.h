#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The first panel of a launch: a loading bar while the game scene loads behind it, then the
// home (and, until the terms are accepted, the terms over it).
//
// The panel sits on the persistent interface canvas, so it stays on screen while the start
// scene is replaced by the game scene; its routine and tweens live with it, not with a scene.
class StartPanel : public UIBase {
 public:
  static constexpr float kLoadSeconds = 2.0f;

  engine::WeakRef<engine::ui::Image> bar;  // filled image
  engine::WeakRef<engine::ui::Text> txt;
  float initAmount = 0.0f;  // the bar's fill when the panel appears
  float value = 0.0f;       // loading progress, 0 to 1
  // The scene loaded behind the bar (set by the template).
  std::string gameScene;
  // Heavy start-up work (the services) that waits until the bar is on screen.
  std::function<void()> onBarShown;

  void OnShow(bool animation) override;
  // Runs the loading bar: the game scene loads, the bar fills over two seconds of real time
  // (a frame stalled by the load moves it on by the whole stall), and the home opens when it
  // is full.
  void LoginMainPanel();

  // "Loading...45.12%": the text under the bar at `progress` (0 to 1).
  static std::string LoadingText(float progress);

 protected:
  void Update() override;

 private:
  engine::Routine LoadGameScene();
  void ShowProgress(float progress);
  void OnBarFull();

  bool filling_ = false;
  int framesShown_ = 0;     // frames since the bar appeared
  double startedAt_ = 0.0;  // real time its two seconds started
};
