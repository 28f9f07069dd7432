#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/data/JsonRecords.h"
#include "game/data/SaveData.h"

namespace engine {
class Animation;
}
class JsonList;
class Emoji;
class Emoji_Model_2;
class KuangAtt;
class KuangUnitAtt;

// The in-level bookkeeper of the game scene: the level's kinds and counts, the per-kind registry
// of created objects, the Mode 2 frame units and gold kinds, and the day and heart timers.
// This file holds the level analysis: which record a level number plays, which kinds it gets and
// how many objects of each, and the per-level lists stored so that a retry replays the same level.
class GamePlayController : public engine::Component {
 public:
  using TimeSpan = std::chrono::milliseconds;
  // The model table in the order one analysis walks it: (model id, model).
  using ModelEntries = std::vector<std::pair<int, const ModelData*>>;

  // Random searches give up after this many draws and fall back to a scan.
  static constexpr int kMaxRandomDraws = 1000;

  static inline engine::WeakRef<GamePlayController> instance;

  // All kinds of the level: the target kinds in order, then the other kinds in order.
  std::vector<int> idList;
  // Count per entry of idList, as analysed (not counted down).
  std::vector<int> NumList;
  // Every object created this level, per kind, in creation order.
  std::map<int, std::vector<Emoji*>> NumEmojiDic;
  std::map<int, std::vector<Emoji_Model_2*>> NumEmojiDic_Model_2;
  std::vector<int> SortidList;   // target kinds
  std::vector<int> OtheridList;  // other (filler) kinds
  std::vector<int> OtherCurNum;  // per other kind: objects not yet in the tray
  std::vector<int> SortCurNum;   // per target kind: objects not yet in the tray
  bool allZeros = false;         // every target taken: the level is won

  // Day clock.
  static inline std::string FirstGameNetTime;
  static inline TimeSpan TimeDis{0};
  TimeSpan countdown{0};
  static inline bool ContinTime = true;
  float LastDayGameTime = 0.0f;
  float DayGameTime = 0.0f;
  static inline TimeSpan RestInTime{0};

  // Base depth of the tray's screen fitting; nothing changes it.
  static inline float ObjPosAdapter = 0.0f;
  // Every object of the heap has been dropped.
  static inline bool IsCreareComple = false;

  // Mode 2 frames and analysis.
  std::vector<KuangAtt*> kuangAtts;
  std::vector<KuangUnitAtt*> Kuang_Gird_2_Unit;
  std::vector<KuangUnitAtt*> Kuang_Gird_15_Unit;
  std::vector<KuangUnitAtt*> Kuang_Gird_1_Unit;
  std::vector<int> Sortid_2_List;
  std::vector<int> Sortid_15_List;
  std::vector<int> Sortid_1_List;
  std::vector<int> SortCur_2_Num;
  std::vector<int> SortCur_15_Num;
  std::vector<int> SortCur_1_Num;
  // The same three lists under the names the boosters use: a change through one name is seen
  // through the other.
  std::vector<KuangUnitAtt*>& Skill_Kuang_Gird_2_Unit = Kuang_Gird_2_Unit;
  std::vector<KuangUnitAtt*>& Skill_Kuang_Gird_15_Unit = Kuang_Gird_15_Unit;
  std::vector<KuangUnitAtt*>& Skill_Kuang_Gird_1_Unit = Kuang_Gird_1_Unit;
  int ControllerOfStep = 0;
  std::array<int, 18> GoldID{70, 76, 79, 89, 92, 93, 94, 98, 99, 101, 103, 104, 105, 108, 109, 116, 117, 118};
  std::vector<int> CurLevelGoldID;
  std::vector<int> CurLevelGoldNum;

  // Ids of the pool levels picked most recently (both modes); emptied on every fourth pick.
  std::vector<int> shuffleidlist;

  // Heart timers.
  int NeedTotalSeconds = 0;
  std::string CDTimetTxt;
  TimeSpan CDTimeSpan{0};

  int a2 = 0;  // the target kind of which the tray holds two (magnet check)
  int a3 = 0;  // the same for Mode 2

  // The tables the analysis reads (the game scene's loader). Not owned.
  void UseJsonList(JsonList* list) { jsonList_ = list; }
  JsonList* jsonList() const { return jsonList_; }
  // Builds the current Mode 2 level: the scene hands in its Mode 2 spawner's build.
  std::function<void()> BuildLevel_Model_2;

  // Level-start reset. Leaves shuffleidlist alone.
  void InitDataList();
  // Resolves the record of the current Mode 1 level and analyses it into kinds and counts,
  // restoring the stored lists when they still fit the record. False when no record exists.
  bool AnalyseCurLevel();
  // Picks one new target (other) kind from `dic`, appends it to SortidList (OtheridList) and
  // returns it; -1 when every model is already taken (nothing is added then).
  int RetrunTarModelId(const ModelEntries& dic, int shape, int color, int size, int type);
  int RetrunOtherModelId(const ModelEntries& dic, int shape, int color, int size, int type);
  // Registers a newly created object under its kind.
  void AddNumDic(int ID, Emoji* emoji);
  // Makes sure the Mode 2 dictionary holds a record for the current level number.
  void LevelAllAnaly();

  // Mode 1 (GamePlayController_Model1.cpp).
  // The two pipes the heap drops from (clips "idle", "idle2" and "start"); set by the scene.
  engine::Animation* guandaoAnim = nullptr;
  engine::Animation* guandao2Anim = nullptr;
  // Starts the current level in Mode 1: the old heap cleared, fresh level records, the
  // analysis, the objects created and (from level 2 on) dropped, StartGame posted.
  void PlayGame();
  // Plays the pipes and starts the drop.
  void GuanDaoCreate();

  // Mode 2 (GamePlayController_Model2.cpp).
  // Starts the current level in Mode 2: fresh level records, reset, the level build.
  void PlayGame_Model2();
  // Chooses kinds, counts and gold kinds of the current Mode 2 level from the frame units the
  // build registered, posts StartGame and stores the lists with the level's layer kinds
  // (`layerKinds`). False without a record.
  bool Model_2_AnalyseCurLevel(const std::vector<int>& layerKinds);
  // Adds one more kind of unit size `sizeunit` (1, 1.5 or 2) to its working list and returns it.
  int RetrunOtherModel_2_Id(const ModelEntries& M, int shape, int color, int size, int type, float sizeunit);
  // The largest multiple of 3 not above `value`; 0 below 3.
  static int GetMaxMultipleOfThree(int value);
  void AddNumDic_Model_2(int ID, Emoji_Model_2* emoji);
  // The record under "Model_2_Level{CurLevelID}", or null.
  Model2_LevelData* CurLevelRecord_Model_2() const;

  // Fisher-Yates shuffle drawing from the engine's random source.
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2;) {
      const int j = engine::Random::Range(0, n);
      --n;
      std::swap(list[n], list[j]);
    }
  }

  // Deals `total` objects in threes over `counts`, from the first entry on. A total that is not a
  // multiple of 3 is rounded up; a total of 0 or less, or no entries, deals nothing.
  static void ShareOutInThrees(std::vector<int>& counts, int total);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The record under "Level{N}", or null.
  LevelData* CurLevelRecord() const;
  // The record the current level plays, added to the dictionary when it is not designed.
  // `fresh` tells that it was just drawn from the pool, so stored lists must not be restored.
  LevelData* ResolveLevelRecord(bool& fresh);
  bool RestoreStoredLists(const LevelData& R, int level);
  void ComputeLists(LevelData& R, int level);
  ModelEntries ShuffledModels() const;
  // Mode 2 analysis steps.
  void PickGoldKinds(Model2_LevelData& R, int level);
  void TakeForcedKinds_Model_2(Model2_LevelData& R, int& t1, int& t15, int& t2);
  void MergeRepeatedKinds_Model_2();
  std::vector<int>& WorkingList_Model_2(float sizeunit);
  int PickModelId(const ModelEntries& dic, int shape, int color, int size, int type, bool target);

  // A copy of a pool record of the difficulty for `level`, avoiding the recent picks; null when
  // the pool is empty.
  template <class Record>
  std::shared_ptr<Record> PickPoolRecord(std::vector<std::shared_ptr<Record>>& pool, int level);

  JsonList* jsonList_ = nullptr;

  // Rewards and small queries (GamePlayController_Rewards.cpp).
 public:
  // Pays reward code `rewardid` (1 coins, 2 minutes of infinite hearts, 3 freeze, 4 fan, 5 and 9
  // magnet, 6 undo, 7 and 10 pre-level lightning, 8 pre-level clock; others nothing), then posts
  // DataEvent::DataRefresh.
  void SaveRewardData(int rewardid, int rewardnum);
  // True when the device reports no internet reachability.
  bool checkNet() const;
  // From FirstGameNetTime to the following midnight; also stored in TimeDis.
  static TimeSpan GameTime();
  // The per-frame day step while ContinTime: the time left to midnight, and at midnight (or at
  // the launch) a request for the network time.
  void RestIntime();
  // The network time's answer to the day step: the day clock restarts from it, and a date later
  // than the stored day begins a new day (the daily chest may be claimed again).
  void OnDayTime(DateTime net);
  void AddCheckInOnlineDay();

  // Hearts (GamePlayController_Hearts.cpp).
  // A level may start: a heart is left or infinite hearts are on.
  static bool CanStartLevel();
  // Spends the heart of a level start and schedules its recovery, then saves. False, with
  // nothing spent, when no level may start.
  [[nodiscard]] bool SpendEnergy();
  // The next countdown's length from the seconds owed; stops the countdown at full hearts.
  static void ReturnRemainderCD();
  // The per-frame recovery step while the heart countdown runs.
  void RecoverEnergy();
  // One heart from a rewarded video, never above MaxEnergy.
  void GrantEnergy();
  // The launch settlement: asks for the network time, then SettleOfflineTime.
  void GetCDSecondsTime();
  // Turns the time the game was closed (from the stored "last online" moment) into hearts and
  // shortens infinite hearts. Hearts spent before it ran stay spent.
  void SettleOfflineTime(DateTime net);
  // The launch settlement has run.
  bool OfflineTimeSettled() const { return settled_; }
  // Stores the hearts as they stand now with "last online" set to now, so that the next launch
  // counts the closed time from here. Every full save runs it after its own writes.
  void KeepOnlineTime();
  // Seconds of infinite hearts left now (0 when they are off).
  int InfiniteSecondsLeft() const;
  // "mm:ss" of a countdown (minutes wrapped into the hour).
  static std::string CountdownText(int seconds);

 protected:
  void Update() override;

 private:
  // Ends infinite hearts whose time is up (they end by the clock, open or closed).
  void EndInfiniteWhenOver();
  // The hearts as the launch found them stored, before anything was spent.
  struct LaunchHearts {
    int hearts = 0;
    int owed = 0;
    int infinite = 0;
  };
  // Saves at quit, so the closed time counts from the last moment played.
  struct QuitHook : engine::EngineSystem {
    void OnQuit() override;
  };

  bool spentThisLaunch_ = false;
  bool settled_ = false;
  LaunchHearts launch_;
  int spentBeforeSettled_ = 0;
  // The settlement's moment on the network clock and on the real clock: "now" during play.
  DateTime settledAt_{};
  double settledReal_ = 0;
  QuitHook quitHook_;
};
