#pragma once
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

// A clock reading with no time zone attached (network time, daily resets), to the microsecond.
using DateTime = date::local_time<std::chrono::microseconds>;

// The date every stored time stamp counts from: 2020-01-01 00:00:00.
inline constexpr DateTime kTimeStampEpoch{date::local_days{date::year{2020} / 1 / 1}};

// The text form of a date-time: "2020-01-01 00:00:00", with ".ffffff" when there are
// fractions of a second. It parses back to the same value.
std::string DateTimeToText(DateTime value);
// Reads that form, plus the general forms older saves may hold ("2020-01-01T00:00:00",
// "01/01/2020 00:00:00", "1/1/2020 12:00:00 AM"). Nothing when the text is not a date-time.
[[nodiscard]] std::optional<DateTime> ParseDateTime(std::string_view text);

// The player's progress: one record for the whole process, copied to and from stored
// settings by DataManager.
class SaveData {
 public:
  // Made with the initial values on first access.
  static SaveData& Instance();
  // Replaces the record (nullptr starts over with the initial values on the next access).
  static void SetInstance(std::unique_ptr<SaveData> data);

  int coin = 0;
  bool musicSwitch = true;
  bool soundSwitch = true;
  bool vibrateValue = true;
  DateTime rateDate = kTimeStampEpoch;
  DateTime StartGameTime = kTimeStampEpoch;
  DateTime Be_OnlineTime = kTimeStampEpoch;
  int CheckInOnlineday = 0;
  bool isAcceptProctol = false;
  bool isRate = false;
  std::string rewardTime = DateTimeToText(kTimeStampEpoch);
  DateTime spinDate = kTimeStampEpoch;
  float Sensitivity = 0.5f;
  static constexpr std::array<int, 4> GuideLevel{4, 5, 7, 9};
  // Levels from which the pre-level boosters and the win-streak bonus can be used.
  static constexpr int NeedClockLevel = 18;
  static constexpr int NeedLightLevel = 10;
  static constexpr int NeedRoyalLevel = 20;
  static constexpr int NeedGrid8Level = 10000000;
  int CurLevelID = 1;
  int CurRoyalRushLevel = 0;
  int CurCollectItemId = 1001;
  int ProSkill_Clock_ItemId = 2001;
  int ProSkill_Clock_ItemNum = 3;
  int ProSkill_Gird8_ItemId = 2002;
  int ProSkill_Gird8_ItemNum = 3;
  int ProSkill_Light_ItemId = 2003;
  int ProSkill_Light_ItemNum = 3;
  int CurCollectItemLevel = 1;
  int CurCollectItemLevel_Num = 0;
  int CurCollectItemNum = 0;
  bool Is_Accept_DayReward = false;
  int DayRewardDay = 0;
  std::array<int, 10> Skill_ID_Num{};
  int MaxEnergy = 5;
  int CurrentEnergy = 5;
  int testtime = 0;
  bool IsInfiniteEnergy = false;
  int TimeToRecoverOneEnergy = 300;
  bool Is_EnergyCD = false;
  float InGameEnergyCD_Time = 0.0f;
  float InGameEnergyInfinite_Time = 0.0f;
  int CDSeconds = 0;
  int InfiniteSeconds = 0;
  int NextEnergySeconds = 0;
  int UnlockLevel = 0;
  int CurStarItemLevel = 1;
  int LastStarItemLevel = 1;
  int CurLevelItemLevel = 0;
  int CurStarItemLevel_Num = 0;

  static bool IsGuideLevel(int level);

 private:
  static std::unique_ptr<SaveData>& Slot();
};

// Per-level records held by the level controller for the level being prepared, played and
// closed. Never stored.
struct Model_1_ReadyStartProGame {
  int ReadyClockNum = 0;
  int ReadyLightNum = 0;
  int ReadyGird8Num = 0;
};
struct Model_2_ReadyStartProGame {
  int ReadyClockNum = 0;
  int ReadyLightNum = 0;
  int ReadyGird8Num = 0;
};
struct Model_1_GameProData {
  int CollectItem = 0;
};
struct Model_2_GameProData {
  int CollectItem = 0;
};
struct Model_1_AfterGameProData {
  int NextLevel = 0;
  int LastLevel = 0;
  int LastLevelCollectItem = 0;
  int AddCollectItem = 0;
  bool Iswin = false;
};
struct Model_2_AfterGameProData {
  int NextLevel = 0;
  int LastLevel = 0;
  int LastLevelCollectItem = 0;
  int AddCollectItem = 0;
  bool Iswin = false;
  int LastLevelStarItem = 0;
  int WinStartNum = 0;
};
