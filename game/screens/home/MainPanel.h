#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"

// The home screen: the next level, coins and hearts, the level chest, and the start dialog that
// takes the pre-level boosters and starts a level of either mode for a heart.
class MainPanel : public UIBase {
 public:
  static constexpr int kLevelsPerBackground = 5;
  static constexpr int kLevelChestEvery = 7;
  static constexpr int kMaxStreak = 3;
  static constexpr float kIconAnimDelay = 0.5f;

  // The start dialog and its content.
  engine::WeakRef<engine::GameObject> StartPanel;
  engine::WeakRef<engine::ui::Text> StartBtnLeveltxt, StartPanelLeveltxt;
  // Toggles with the children "unlock", "lock", "lock/add", "lock/add/txt", "lock/ready", "lock/buy".
  engine::WeakRef<engine::GameObject> Gird_Clock_Btn, Gird_Light_Btn;
  bool Gird_Clock_Btn_Use = false, Gird_Grid8_Btn_Use = false, Gird_Light_Btn_Use = false;
  engine::WeakRef<engine::GameObject> Rushobj;  // children "unlock" and "lock"
  engine::WeakRef<engine::GameObject> select;   // children "1", "2", "3"
  engine::WeakRef<engine::ui::Image> royalfill;
  engine::WeakRef<engine::GameObject> royalpanel;
  std::vector<std::string> BgSprite;
  engine::WeakRef<engine::ui::Image> BGMask;
  engine::WeakRef<engine::ui::Text> coin_txt;
  // Icons that take turns at a little bounce while the home is shown.
  std::vector<engine::WeakRef<engine::Transform>> BoxObjsAnim;
  int BoxStateindex = 0;
  // Set by the first level start of a launch.
  static inline bool InGameFirst_Click = false;
  engine::WeakRef<engine::ui::Image> LevelBox_Pro;
  engine::WeakRef<engine::ui::Text> LevelBoxTxt;

  // Hearts.
  engine::WeakRef<engine::ui::Text> HPText, CountDownText, CountDownInfiniteText;
  engine::WeakRef<engine::ui::Image> addicon;
  std::string CanAddheartImg, NoCanAddheartImg;
  engine::WeakRef<engine::GameObject> InfiniteObj;
  bool IsNeedReshDownTime = false;
  int NeedInfiniteTime = 0;
  std::chrono::seconds InfiniteTimeSpan{0};

  // What the player presses (set by the template).
  engine::WeakRef<engine::ui::Button> LevelButton;            // the home's big play button
  engine::WeakRef<engine::ui::Button> HeapButton;             // the same level in Mode 1
  engine::WeakRef<engine::ui::Button> StartPanelPlayButton;   // the dialog's play button
  engine::WeakRef<engine::ui::Button> StartPanelCloseButton;
  engine::WeakRef<engine::ui::Button> ClockButton, LightButton;  // the toggles
  engine::WeakRef<engine::ui::Button> RoyalButton, RoyalCloseButton;
  engine::WeakRef<engine::ui::Button> HeartButton;  // on addicon
  // Placed on the home and hidden until their screens exist: daily reward, star chest, collection.
  std::vector<engine::WeakRef<engine::GameObject>> LaterFeatures;

  void OnShow(bool animation) override;
  void OnHide(bool animation) override;

  void Mode2_StartGame();
  // Opens the start dialog for a Mode 1 level at CurLevelID.
  void Mode1_StartGame();
  // The mode the open dialog starts: 1 the heap, 2 the stacks.
  int StartMode() const { return startMode_; }
  void ShowStartiInMainPanel_Model2();
  void StartPanelbtn_Model2();
  void ClossStartPanel_Model2();
  void ShowRoyalPanel_Model2();
  void ClossRoyalPanel_Model2();
  // 0 extra time, 1 extra slot, 2 lightning.
  void ClickGird_Btn(int index);
  void HpShopPanelBtn();
  void RefreshMainUI();
  void ReshBuyItemUI();
  void InitCurrayalData();
  void InitStartPanelData();

  bool StartPanelOpen() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StatisticsReadyProSkill_Model2();
  // The add-heart button and the "needs a countdown" flag, from the hearts held.
  void RefreshHeartButton();
  void RefreshInfiniteCountdown();
  void IconAnim();
  void StopIconAnim();

  bool shownOnce_ = false;
  int startMode_ = 2;
  engine::RoutineId iconDelay_ = 0;
};
