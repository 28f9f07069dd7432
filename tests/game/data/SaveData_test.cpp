/*
 * Tests how the player record travels between the SaveData singleton and Prefs. Tests change the
 * record or plant stored values, save through DataManager, restart on the same folder and compare
 * the newly loaded record. Dates are stored as whole seconds counted from 2020-01-01, while older
 * date texts are still accepted once and then removed. Booster counts are saved by their own
 * calls, apart from the main save. The last two tests cover the conversions between dates, stamps
 * and texts without a store.
 */
#include "game/data/SaveData.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "support/LogCapture.h"
#include "support/PrefsScratch.h"

using engine::Prefs;
using prefs_test::ScratchDir;

namespace {

DateTime At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0, int us = 0) {
  // Builds a local time point, which carries no time zone, so expected values do not depend on the
  // machine's zone.
  return DateTime{date::local_days{date::year{y} / static_cast<int>(m) / static_cast<int>(d)}} +
         std::chrono::hours(hh) + std::chrono::minutes(mm) + std::chrono::seconds(ss) + std::chrono::microseconds(us);
}

// A player store in a scratch folder with a fresh record; Restart() is closing and starting the game.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is a singleton that would outlive a test; dropping it makes the next Instance()
    // start from a fresh one.
    SaveData::SetInstance(nullptr);
    ASSERT_TRUE(Prefs::Open(dir_.path()));
  }
  void TearDown() override {
    Prefs::Close();
    SaveData::SetInstance(nullptr);
  }
  SaveData& Restart() {
    Prefs::Close();
    SaveData::SetInstance(nullptr);
    // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form needs a function returning void.
    // References taken before a restart belong to the dropped record and must not be used
    // afterwards.
    EXPECT_TRUE(Prefs::Open(dir_.path()));
    DataManager::LoadGameDataFromJson();
    return SaveData::Instance();
  }
  ScratchDir dir_;
};

TEST_F(SaveDataTest, FreshInstallLoadsTheStartingState) {
  DataManager::LoadGameDataFromJson();
  const SaveData& d = SaveData::Instance();
  EXPECT_EQ(d.CurLevelID, 1);
  EXPECT_EQ(d.CurrentEnergy, 5);
  EXPECT_TRUE(d.musicSwitch && d.soundSwitch && d.vibrateValue);
  EXPECT_FALSE(d.isAcceptProctol || d.isRate || d.Is_Accept_DayReward);
  EXPECT_EQ(d.ProSkill_Clock_ItemNum, 3);
  EXPECT_EQ(d.ProSkill_Gird8_ItemNum, 3);
  EXPECT_EQ(d.ProSkill_Light_ItemNum, 3);
  EXPECT_EQ(d.Skill_ID_Num, (std::array<int, 10>{}));
  EXPECT_EQ(d.CurCollectItemLevel, 1);
  EXPECT_EQ(d.CurStarItemLevel, 1);
  EXPECT_EQ(d.CurLevelItemLevel, 0);
  EXPECT_FLOAT_EQ(d.Sensitivity, 0.5f);
  // 2020-01-01 is the zero point of the stamps, so a date that was never stored reads the same as
  // stamp 0.
  for (DateTime t : {d.rateDate, d.StartGameTime, d.Be_OnlineTime, d.spinDate}) EXPECT_EQ(t, At(2020, 1, 1));
  EXPECT_EQ(ParseDateTime(d.rewardTime), At(2020, 1, 1));
  // Defaults are filled in memory only; a first start must not leave keys behind just by loading.
  EXPECT_EQ(Prefs::PendingWrites(), 0u) << "a load writes nothing";
}

TEST_F(SaveDataTest, RestartKeepsEveryStoredField) {
  SaveData& d = SaveData::Instance();
  d.coin = 1234;
  d.testtime = 7;
  d.CurLevelID = 42;
  d.CurrentEnergy = 2;
  d.CurRoyalRushLevel = 3;
  d.CDSeconds = 123;
  d.InfiniteSeconds = 600;
  // These six fields get the different values 4 to 9, so two keys mixed up among them would show
  // after the restart.
  d.CurCollectItemLevel = 4;
  d.CurCollectItemLevel_Num = 5;
  d.CurStarItemLevel = 6;
  d.CurLevelItemLevel = 7;
  d.CurStarItemLevel_Num = 8;
  d.CheckInOnlineday = 9;
  d.Is_Accept_DayReward = true;
  d.DayRewardDay = 6;
  d.Sensitivity = 0.25f;
  // Music and sound get opposite values, so swapping their keys would be noticed.
  d.musicSwitch = false;
  d.soundSwitch = true;
  d.vibrateValue = false;
  d.isAcceptProctol = true;
  d.isRate = true;
  // Whole seconds only: the stamp has no room for fractions, which would not come back equal.
  d.rateDate = At(2023, 5, 6, 7, 8, 9);
  d.spinDate = At(2024, 2, 29, 23, 59, 59);
  d.StartGameTime = At(2021, 1, 2, 3, 4, 5);
  d.Be_OnlineTime = At(2022, 12, 31, 12);
  d.rewardTime = DateTimeToText(At(2025, 7, 1, 1, 2, 3));
  d.CurCollectItemNum = 77;
  d.Skill_ID_Num[3] = 5;  // boosters have their own saves: this one is not saved
  DataManager::SaveGameDataToJson();
  // 27 is the number of fields set above without Skill_ID_Num. A new field in the main save
  // changes this count. The writes are still pending here, so closing the store in Restart() has
  // to commit them.
  EXPECT_EQ(Prefs::PendingWrites(), 27u) << "one batch, committed at the frame end";

  const SaveData& r = Restart();
  EXPECT_EQ(r.coin, 1234);
  EXPECT_EQ(r.testtime, 7);
  EXPECT_EQ(r.CurLevelID, 42);
  EXPECT_EQ(r.CurrentEnergy, 2);
  EXPECT_EQ(r.CurRoyalRushLevel, 3);
  EXPECT_EQ(r.CDSeconds, 123);
  EXPECT_EQ(r.InfiniteSeconds, 0) << "read by the heart timer, not by the load";
  EXPECT_EQ(Prefs::GetInt("InfiniteSeconds"), 600);
  EXPECT_EQ(r.CurCollectItemLevel, 4);
  EXPECT_EQ(r.CurCollectItemLevel_Num, 5);
  EXPECT_EQ(r.CurStarItemLevel, 6);
  EXPECT_EQ(r.CurLevelItemLevel, 7);
  EXPECT_EQ(r.CurStarItemLevel_Num, 8);
  EXPECT_EQ(r.CheckInOnlineday, 9);
  EXPECT_TRUE(r.Is_Accept_DayReward);
  EXPECT_EQ(r.DayRewardDay, 6);
  EXPECT_FLOAT_EQ(r.Sensitivity, 0.25f);
  EXPECT_FALSE(r.musicSwitch);
  EXPECT_TRUE(r.soundSwitch);
  EXPECT_FALSE(r.vibrateValue);
  EXPECT_TRUE(r.isAcceptProctol);
  EXPECT_TRUE(r.isRate);
  EXPECT_EQ(r.rateDate, At(2023, 5, 6, 7, 8, 9));
  EXPECT_EQ(r.spinDate, At(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(r.StartGameTime, At(2021, 1, 2, 3, 4, 5));
  EXPECT_EQ(r.Be_OnlineTime, At(2022, 12, 31, 12));
  EXPECT_EQ(ParseDateTime(r.rewardTime), At(2025, 7, 1, 1, 2, 3));
  EXPECT_EQ(r.CurCollectItemNum, 77);
  EXPECT_EQ(r.Skill_ID_Num[3], 0);
}

TEST_F(SaveDataTest, BoosterSavesStandAlone) {
  SaveData& d = SaveData::Instance();
  d.Skill_ID_Num[1] = 4;
  d.Skill_ID_Num[5] = 2;
  // Saves one slot from the current record, so the count must be set before the call.
  DataManager::SaveSkillItem(1);
  DataManager::SaveSkillItem(5);
  // The array has the slots 0 to 9, which makes 10 the first index past its end.
  DataManager::SaveSkillItem(10);  // no such slot: logged, nothing stored
  d.ProSkill_Clock_ItemNum = 0;
  d.ProSkill_Gird8_ItemNum = 9;
  d.ProSkill_Light_ItemNum = 11;
  DataManager::SaveProSkillItem();
  EXPECT_EQ(Prefs::GetInt("ReadyProSkillItemId_2002_Num"), 9);
  EXPECT_FALSE(Prefs::HasKey("Skill_10_Num"));

  SaveData& r = Restart();
  EXPECT_EQ(r.Skill_ID_Num, (std::array<int, 10>{0, 4, 0, 0, 0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(r.ProSkill_Clock_ItemNum, 0);
  EXPECT_EQ(r.ProSkill_Gird8_ItemNum, 9);
  EXPECT_EQ(r.ProSkill_Light_ItemNum, 11);

  // A slot without a key keeps whatever it holds.
  r.Skill_ID_Num[2] = 8;
  // Loads into the live record without a restart, so slot 2 can hold a value that has no key
  // behind it.
  DataManager::LoadSkillItem();
  EXPECT_EQ(r.Skill_ID_Num[2], 8);
  EXPECT_EQ(r.Skill_ID_Num[1], 4);
}

TEST_F(SaveDataTest, OldDateTextsAreTakenOnceAndNeverStopTheLoad) {
  struct Case {
    const char* textKey;
    const char* stampKey;
    std::string text;
    DateTime expected;
    // A pointer to member lets one loop check a different date field in each case.
    DateTime SaveData::*field;
  };
  const std::vector<Case> cases{
      {"StartGameDate", "StartGameTimeStamp", "2021-03-04 05:06:07", At(2021, 3, 4, 5, 6, 7), &SaveData::StartGameTime},
      {"rateDate", "rateTimeStamp", "03/04/2021 05:06:07 PM", At(2021, 3, 4, 17, 6, 7), &SaveData::rateDate},
      {"Be_OnlineTime", "Be_OnlineTimeStamp", "not a date at all", At(2020, 1, 1), &SaveData::Be_OnlineTime},
      {"StartGameDate", "StartGameTimeStamp", "", At(2020, 1, 1), &SaveData::StartGameTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 999 seconds would read as 00:16:39 on 2020-01-01, so a load that used the stamp is told
    // apart from both a parsed text and the default. An unreadable text gives the default date and
    // does not fall back to the stamp.
    Prefs::SetInt(c.stampKey, 999);  // the old text wins over a stamp
    Prefs::SetString(c.textKey, c.text);
    Prefs::SetInt("Skill_2_Num", 6);  // loaded after the dates
    SaveData& r = Restart();
    EXPECT_EQ(r.*c.field, c.expected);
    EXPECT_EQ(r.Skill_ID_Num[2], 6);
    // The text has to go once it is read; otherwise it would win again at the next start over the
    // newer stamp.
    EXPECT_FALSE(Prefs::HasKey(c.textKey));
    DataManager::SaveGameDataToJson();
    // This second restart finds only the stamp, so it shows that the date survived the change of
    // form. It also drops the record r refers to.
    EXPECT_EQ(Restart().*c.field, c.expected);
    EXPECT_EQ(Prefs::GetInt(c.stampKey), DataManager::TimeToTimeStamp(c.expected));
  }
}

TEST_F(SaveDataTest, OldRewardTextIsKeptAndABadOneDoesNotStopTheSave) {
  Prefs::SetString("rewardTime", "2022-02-02 02:02:02");
  SaveData& r = Restart();
  EXPECT_EQ(r.rewardTime, "2022-02-02 02:02:02");
  EXPECT_FALSE(Prefs::HasKey("rewardTime"));

  r.rewardTime = "garbage";
  r.CurCollectItemNum = 31;  // written after the reward stamp
  r.Be_OnlineTime = At(2020, 1, 2);
  LogCapture log;
  DataManager::SaveGameDataToJson();
  EXPECT_EQ(log.count(), 1u) << log.joined();
  // The fallback of -1 tells a stored 0 from a missing key: a reward text that cannot be parsed is
  // saved as stamp 0 and logged once.
  EXPECT_EQ(Prefs::GetInt("rewardTimeStamp", -1), 0);
  EXPECT_EQ(Prefs::GetInt("CollectItemId_Num"), 31);
  // One day after the zero point, 24 * 3600 = 86400, shows that the other dates are written as
  // usual.
  EXPECT_EQ(Prefs::GetInt("Be_OnlineTimeStamp"), 86400);
}

TEST(TimeStamp, CountsSecondsFromTheEpochRoundingHalvesToEven) {
  struct Case {
    DateTime time;
    int stamp;
  };
  // Halves go to the even neighbour on both sides of zero: 1.5 and 2.5 both give 2, -1.5 gives -2
  // and -0.5 gives 0. Times outside the int range stop at its ends. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus sign applies.
  const Case cases[] = {
      {At(2020, 1, 1), 0},
      {At(2020, 1, 2), 86400},
      {At(2020, 1, 1, 1), 3600},
      {At(2019, 12, 31, 23, 59, 59), -1},
      {At(2020, 1, 1, 0, 0, 0, 400'000), 0},
      {At(2020, 1, 1, 0, 0, 0, 600'000), 1},
      {At(2020, 1, 1, 0, 0, 0, 500'000), 0},  // half: to the even 0
      {At(2020, 1, 1, 0, 0, 1, 500'000), 2},  // half: to the even 2
      {At(2020, 1, 1, 0, 0, 2, 500'000), 2},
      {At(2019, 12, 31, 23, 59, 58, 500'000), -2},
      {At(2019, 12, 31, 23, 59, 59, 500'000), 0},
      {At(2088, 1, 19, 3, 14, 7), 2147483647},
      {At(2200, 1, 1), 2147483647},  // beyond the stored form: clamped
      {At(1900, 1, 1), -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(DataManager::TimeToTimeStamp(c.time), c.stamp) << DateTimeToText(c.time);
  EXPECT_EQ(DataManager::TimeStampToTime(3600), At(2020, 1, 1, 1));
  EXPECT_EQ(DataManager::TimeStampToTime(0), At(2020, 1, 1));
  // Negative stamps are valid and lead to days before 2020.
  EXPECT_EQ(DataManager::TimeStampToTime(-86400), At(2019, 12, 31));
}

TEST(DateText, ParsesBackToTheSameDateTime) {
  // Two of the values carry microseconds, so the text form must keep fractions, down to a single
  // microsecond.
  for (DateTime t :
       {At(2020, 1, 1), At(1999, 12, 31, 23, 59, 59), At(2024, 2, 29, 12, 0, 0, 250'000), At(2030, 6, 7, 8, 9, 10, 1)})
    EXPECT_EQ(ParseDateTime(DateTimeToText(t)), t) << DateTimeToText(t);
  // With no fraction the text ends at the seconds.
  EXPECT_EQ(DateTimeToText(At(2020, 1, 1)), "2020-01-01 00:00:00");
  EXPECT_EQ(ParseDateTime("2021-03-04T05:06:07"), At(2021, 3, 4, 5, 6, 7));
  // Slashed dates put the month first, so 3/4 is 4 March; 12 AM is midnight, and blanks around the
  // text are ignored.
  EXPECT_EQ(ParseDateTime("  3/4/2021 12:00:00 AM "), At(2021, 3, 4));
  // The whole text must be used up and the date must exist: month 13, trailing words and a time
  // without a date all give no value.
  for (const char* bad : {"", "2021-13-01 00:00:00", "2021-03-04 05:06:07 trailing", "yesterday", "12:00"})
    EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

}  // namespace
