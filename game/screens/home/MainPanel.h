#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"
#include "game/core/UIType.h"
#include "game/data/JsonRecords.h"
#include "game/data/SaveData.h"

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
  engine::WeakRef<engine::ui::Button> LevelButton;           // the home's big play button
  engine::WeakRef<engine::ui::Button> HeapButton;            // the same level in Mode 1
  engine::WeakRef<engine::ui::Button> StartPanelPlayButton;  // the dialog's play button
  engine::WeakRef<engine::ui::Button> StartPanelCloseButton;
  engine::WeakRef<engine::ui::Button> ClockButton, LightButton;  // the toggles
  engine::WeakRef<engine::ui::Button> RoyalButton, RoyalCloseButton;
  engine::WeakRef<engine::ui::Button> HeartButton;  // on addicon
  // Chests and collection (MainPanel_Chests.cpp): after a won level the home replays the gains
  // (the items fly to the collection track, the star bar fills), opens the chests that came due
  // and ends with the start dialog.
  static constexpr int kStarsPerChest = 20;
  engine::WeakRef<engine::GameObject> NoTouchPanel;  // blocks every touch while shown
  engine::WeakRef<engine::ui::Text> valuetxt;
  engine::WeakRef<engine::ui::Image> Value;
  engine::WeakRef<engine::ui::Image> L_icon, R_icon;
  engine::WeakRef<engine::ui::Text> R_Numtxt;
  glm::vec2 R_icon_Pos{0.0f}, Center_icon_Pos{0.0f};  // places on the home (its own units)
  engine::WeakRef<engine::GameObject> Center_icon;    // the flying "+N" items, child text "txt"
  engine::WeakRef<engine::GameObject> TapTouchPanel, Tap_To_Con;
  engine::WeakRef<engine::ui::Button> TapTouchButton;
  bool IsOnceTouchTap = false;
  engine::WeakRef<engine::ui::Image> StarBox_Pro;
  engine::WeakRef<engine::ui::Text> StarBox_Pro_Txt;
  engine::WeakRef<engine::GameObject> ef_star;
  engine::WeakRef<engine::ui::Text> ef_star_Txt;
  engine::WeakRef<engine::GameObject> StarBoxPanel, LevelBoxPanel;
  engine::WeakRef<engine::ui::Image> StarBoxPanel_Pro;
  engine::WeakRef<engine::ui::Text> StarBoxPanel_Pro_Txt, LevelBoxPanel_Pro_Txt;
  engine::WeakRef<engine::ui::Button> StarBoxButton, LevelBoxButton, StarBoxCloseButton, LevelBoxCloseButton;
  engine::RoutineId startcor = 0;

  // Plays the last level's gains once: the record is used up as the sequence starts.
  void CollectItemReturnPos_Model2();
  void TapTouch();
  void Change_L_icon(int rewardid);
  void ShowStarPanelBox();
  void ClossStarPanelBox();
  void ShowLevelPanelBox();
  void ClossLevelPanelBox();
  // The next level chest: the smallest multiple of 7 above `number`.
  static int GetNextMultipleOfTen(int number);

  // Daily reward (MainPanel_DayReward.cpp): the chest button, its "claim" mark and glow while
  // today's chest waits, and the time left until midnight.
  engine::WeakRef<engine::ui::Button> DayRewardButton;
  engine::WeakRef<engine::GameObject> DayReward_Claim, DayReward_Guangxiao;
  engine::WeakRef<engine::ui::Text> DayTimetext;
  void DayRewadUI();
  void DayRewardBtn();

  // Settings and the rating prompt (its plain form).
  engine::WeakRef<engine::ui::Button> SettingButton, RateButton;
  void SettingBtn();
  void HpShopFreeBtn();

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
  void RefreshDayCountdown();
  // The collection and star bars as the player state has them.
  void RefreshProgress();
  engine::Routine AfterLevelSequence(Model_2_AfterGameProData d);
  engine::Routine FlyCollectItems(int count);
  engine::Routine CollectAnim_Model2(int currentValue, int maxValue, int increaseValue);
  engine::Routine CollectItemCompleEvent_Model2(Model_2_AfterGameProData d);
  engine::Routine StarAnim(int currentValue, int maxValue, int increaseValue);
  // How a chest panel was closed; shared with the panel's close, which may come after the home
  // stopped waiting.
  struct ChestClose {
    bool closed = false;
    bool tapped = true;
  };
  engine::Routine OpenChest(UIType chest, DailyRewardData reward, std::shared_ptr<ChestClose> close);
  int CollectStageSize(int stage) const;
  void IconAnim();
  void StopIconAnim();

  bool shownOnce_ = false;
  int startMode_ = 2;
  engine::RoutineId iconDelay_ = 0;
};
