#pragma once
#include <any>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The level-end panel of Mode 2: the win (stars from the time left, collected items) or the
// loss, the pre-level boosters for the next start, play again and home. A win's bookkeeping
// (stars, chests, streak, level number, collection) runs here, once per won level.
class GameOverPanel : public UIBase {
 public:
  // Share of the level time left for three and for two stars.
  static constexpr float kThreeStars = 0.6f;
  static constexpr float kTwoStars = 0.4f;
  static constexpr int kStarsPerChest = 20;
  static constexpr int kLevelChestEvery = 7;
  static constexpr int kStreakFromLevel = 20;
  static constexpr int kMaxStreak = 3;
  static constexpr int kInterstitialFromLevel = 5;
  static constexpr float kWinSoundDelay = 1.5f;

  engine::WeakRef<engine::GameObject> WinUI, FalseUI;
  engine::WeakRef<engine::GameObject> TimeAndCollect, OnlyTime;
  engine::WeakRef<engine::ui::Text> Win_TimeAndCollect_Time_txt, Win_TimeAndCollect_Collect_txt, Win_Time_txt;
  engine::WeakRef<engine::GameObject> StartOn;  // the star display: children "star0".."star2"
  engine::WeakRef<engine::GameObject> Gird_Clock_Btn, Gird_Grid8_Btn, Gird_Light_Btn;
  bool Gird_Clock_Btn_Use = false, Gird_Grid8_Btn_Use = false, Gird_Light_Btn_Use = false;
  // Set by the template: titles and the buttons.
  engine::WeakRef<engine::ui::Text> WinTitle, FalseTitle;
  engine::WeakRef<engine::ui::Text> FalseReason;  // why the level was lost, and what may help
  engine::WeakRef<engine::ui::Button> NextBtn, RetryBtn, HomeBtn;
  // The star animation state last played ("ef_star", "ef_star2", "ef_star3").
  std::string StarState;

  // `param` is the bool isWin.
  void init(const std::any& param) override;
  // One open per level end: a second show while open is ignored (logged).
  void OnShow(bool animation) override;
  void OnHide(bool animation) override;
  void ShowWinOrFalseUI(bool isWin);
  void WinOverStateEvent();
  void ContinueBtn();
  void ClossBtn();
  void AgainGame_Model2();
  void ClickGird_Btn(int index);

  // Stars for `secondsLeft` of a level of `levelTime` seconds (single-precision thresholds).
  static int StarsFor(int secondsLeft, int levelTime);

 protected:
  void Awake() override;
  void OnDisable() override { open_ = false; }  // however it was put away

 private:
  static void InterstitialOnLeaving();
  static std::string LoseReason();
  void InitData();
  void ReshBuyItemUI();
  void PlayStars(int stars);
  void PayReward(int reward, int rewardNum);
  bool won_ = false;
  bool open_ = false;
};
