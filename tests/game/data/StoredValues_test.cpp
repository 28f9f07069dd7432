// Stored values as a hostile world leaves them: of the wrong type, out of range, huge, or lists
// that parse but make no sense. The load reads what it can, clamps what it must, and the save
// never writes a fallback over a value that could not be read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/screens/home/MainPanel.h"
#include "headless/GameHarness.h"
#include "support/LogCapture.h"
#include "support/PrefsScratch.h"

using engine::Prefs;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

namespace {

// The type and text of a stored value, as SQLite holds it.
std::string Stored(const std::filesystem::path& file, const std::string& key) {
  // The function reads through its own connection, so it sees only what has reached the file; the
  // test flushes and closes Prefs before calling it.
  RawDb raw(file);
  sqlite3_stmt* s = nullptr;
  // typeof and quote together separate forms that would read alike: the text '12' gives text:'12',
  // the integer gives integer:12, and a stored NULL gives null:NULL, which differs from <absent>
  // for a missing row.
  sqlite3_prepare_v2(raw.handle(), "SELECT typeof(value) || ':' || quote(value) FROM prefs WHERE key = ?1", -1, &s,
                     nullptr);
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string out = "<absent>";
  // The text belongs to the statement, so it is copied before sqlite3_finalize releases it.
  if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  return out;
}

// The value is pasted in as an SQL literal so that the caller picks the storage class: '12' is a
// text, 12.0 a real, x'00ff' a blob. The key is put between quotes and must contain none.
void Plant(const std::filesystem::path& file, const std::string& key, const std::string& sqlValue) {
  RawDb raw(file);
  // The value column has no declared type, so SQLite converts nothing and the text '12' stays a
  // text. The table is made here because the file may not exist yet.
  raw.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  raw.Exec(("INSERT OR REPLACE INTO prefs VALUES('" + key + "', " + sqlValue + ")").c_str());
}

class StoredValuesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Prefs::Close();
    SaveData::SetInstance(nullptr);
  }
  std::filesystem::path File() const { return dir_ / Prefs::kFileName; }
  // Imitates a new start of the game: the old record is dropped before the load, so nothing in
  // memory can hide what the store holds. Use the returned reference only until the next Launch or
  // TearDown resets the instance.
  SaveData& Launch() {
    Prefs::Close();
    SaveData::SetInstance(nullptr);
    EXPECT_TRUE(Prefs::Open(dir_.path()));
    DataManager::LoadGameDataFromJson();
    return SaveData::Instance();
  }
  // Saves the record, the ten booster slots (slot 3 is the key Skill_3_Num) and the pre-level
  // boosters, then flushes so that the writes are in the file and no longer pending.
  void SaveEverything() {
    DataManager::SaveGameDataToJson();
    for (int slot = 0; slot < 10; ++slot) DataManager::SaveSkillItem(slot);
    DataManager::SaveProSkillItem();
    ASSERT_TRUE(Prefs::Flush());
  }
  ScratchDir dir_;
};

// Each case plants one row, loads it, saves everything and reads the row again. A value that could
// be read or clamped comes back in its proper type, so '12' becomes integer:12; one that could not
// be read keeps its type and content, so x'00ff' stays a blob although the field loaded as 0.
TEST_F(StoredValuesTest, EachStoredFormLoadsClampedAndAnUnreadableValueIsNeverOverwrittenWithItsFallback) {
  struct Case {
    const char* key;
    const char* planted;  // SQL literal
    // Reduces the field to an int so that one table serves all types: a switch gives 1 or 0, a
    // sensitivity of 0.5 gives 50, and a date gives 1 when it equals the epoch.
    std::function<int(const SaveData&)> field;
    int loaded;
    // True expects exactly one log line from the load, false expects none.
    bool logged;
    const char* afterSave;  // what the store holds after a full save of the loaded state
  };
  const auto coin = [](const SaveData& d) { return d.coin; };
  const auto level = [](const SaveData& d) { return d.CurLevelID; };
  // A whole number is accepted from a text or a real, but 12.5 counts as unreadable and is not
  // rounded. Clamping happens before narrowing: 30000000000 does not fit 32 bits, yet it loads as
  // the cap 2000000000 and not as a wrapped number. Level numbers have a floor of 1, where coins
  // have 0.
  const Case cases[] = {
      {"coin", "'12'", coin, 12, false, "integer:12"},
      {"coin", "12.0", coin, 12, false, "integer:12"},
      {"coin", "-5", coin, 0, true, "integer:0"},
      {"coin", "2147483647", coin, 2'000'000'000, true, "integer:2000000000"},
      {"coin", "30000000000", coin, 2'000'000'000, true, "integer:2000000000"},
      {"coin", "'lots'", coin, 0, true, "text:'lots'"},
      {"coin", "x'00ff'", coin, 0, true, "blob:X'00FF'"},
      {"coin", "12.5", coin, 0, true, "real:12.5"},
      {"CurLevelID", "-3", level, 1, true, "integer:1"},
      {"CurLevelID", "0", level, 1, true, "integer:1"},
      {"CurLevelID", "2147483647", level, 1'000'000'000, true, "integer:1000000000"},
      {"CurLevelID", "'12'", level, 12, false, "integer:12"},
      {"CurLevelID", "NULL", level, 1, true, "null:NULL"},
      {"CurRoyalRushLevel", "9", [](const SaveData& d) { return d.CurRoyalRushLevel; }, 3, true, "integer:3"},
      {"CurrentEnergy", "-1", [](const SaveData& d) { return d.CurrentEnergy; }, 0, true, "integer:0"},
      // The daily reward's day step wraps a day outside the week; the load leaves it as stored.
      {"DayRewardDay", "8", [](const SaveData& d) { return d.DayRewardDay; }, 8, false, "integer:8"},
      {"musicSwitch", "'0'", [](const SaveData& d) { return d.musicSwitch ? 1 : 0; }, 0, false, "integer:0"},
      {"Sensitivity", "1", [](const SaveData& d) { return static_cast<int>(d.Sensitivity * 100); }, 100, false,
       "real:1.0"},
      {"Sensitivity", "'soft'", [](const SaveData& d) { return static_cast<int>(d.Sensitivity * 100); }, 50, true,
       "text:'soft'"},
      {"Skill_3_Num", "'4'", [](const SaveData& d) { return d.Skill_ID_Num[3]; }, 4, false, "integer:4"},
      {"Skill_3_Num", "x'01'", [](const SaveData& d) { return d.Skill_ID_Num[3]; }, 0, true, "blob:X'01'"},
      {"ReadyProSkillItemId_2001_Num", "-2", [](const SaveData& d) { return d.ProSkill_Clock_ItemNum; }, 0, true,
       "integer:0"},
      {"CollectItemId_Num", "'x'", [](const SaveData& d) { return d.CurCollectItemNum; }, 0, true, "text:'x'"},
      {"rewardTimeStamp", "'soon'", [](const SaveData& d) { return ParseDateTime(d.rewardTime) == kTimeStampEpoch; }, 1,
       true, "text:'soon'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.planted);
    Prefs::Close();
    // Starts each case from no file, so the planted row is the only one and the last case's saved
    // values cannot leak in.
    std::filesystem::remove(File());
    Plant(File(), c.key, c.planted);
    // Opened after the planting and checked before the save, so the count covers the load alone.
    LogCapture log;
    const SaveData& d = Launch();
    EXPECT_EQ(c.field(d), c.loaded);
    EXPECT_EQ(log.count(), c.logged ? 1u : 0u) << log.joined();
    SaveEverything();
    Prefs::Close();
    EXPECT_EQ(Stored(File(), c.key), c.afterSave);
  }
}

// The first full save flushes, which leaves nothing pending. The repeat must then queue 0 writes,
// and changing coin and CurLevelID must queue 2, one for each key.
TEST_F(StoredValuesTest, AFullSaveWritesOnlyWhatChangedAndLogsNoWholeValue) {
  SaveData& d = Launch();
  SaveEverything();
  DataManager::SaveGameDataToJson();
  EXPECT_EQ(Prefs::PendingWrites(), 0u) << "nothing changed, nothing to write";
  d.coin += 3;
  d.CurLevelID += 1;
  DataManager::SaveGameDataToJson();
  EXPECT_EQ(Prefs::PendingWrites(), 2u);

  d.rewardTime = std::string(1 << 20, '9');  // a megabyte that is no date
  // Capturing starts here so that only the save of the oversized text is counted. 1 << 20 is
  // 1048576, the size the log line has to state.
  LogCapture log;
  DataManager::SaveGameDataToJson();
  ASSERT_EQ(log.count(), 1u);
  EXPECT_LT(log.lines().front().size(), 200u) << "the line names the value, it does not carry it";
  EXPECT_TRUE(log.Contains("1048576 bytes")) << log.joined();
}

TEST_F(StoredValuesTest, StoredListsThatMakeNoSenseAreNotReused) {
  JsonList tables;
  // Kind 103 is known to the tables but used by no level list below. The gold case with 103 is
  // therefore refused because the level lacks the kind, not because the kind is unknown.
  for (int id : {101, 102, 103}) tables.JsonModelDataDic[id].ModelID = id;
  for (int id : {1, 2}) tables.JsongKuangDataDic[id].Id = id;
  struct Mode1Case {
    const char* name;
    LevelDataLists lists;
    bool fits;
  };
  const Mode1Case mode1[] = {
      {"whole", {{101, 102}, {3, 6}}, true},
      {"a kind twice", {{101, 101}, {3, 3}}, false},
      {"a kind the tables lack", {{101, 999}, {3, 3}}, false},
      {"a count below 0", {{101, 102}, {3, -3}}, false},
  };
  for (const auto& c : mode1) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(DataManager::ListsFit(7, c.lists, tables), c.fits);
    EXPECT_EQ(log.count(), c.fits ? 0u : 1u);
  }
  struct Mode2Case {
    const char* name;
    LevelDataLists_Model2 lists;
    bool fits;
  };
  // The lists are kinds, their counts, layer kinds, gold kinds and gold counts. Layer kinds may
  // repeat, as in {1, 2, 1}, but must not be empty; gold lists may be empty, but a gold kind must
  // be one of the level's and appear once.
  const Mode2Case mode2[] = {
      {"whole", {{101, 102}, {3, 6}, {1, 2, 1}, {102}, {3}}, true},
      {"no gold", {{101, 102}, {3, 6}, {1}, {}, {}}, true},
      {"empty layer data", {{101, 102}, {3, 6}, {}, {}, {}}, false},
      {"a layer kind the tables lack", {{101, 102}, {3, 6}, {1, 9}, {}, {}}, false},
      {"a kind twice", {{101, 102, 101}, {3, 6, 3}, {1}, {}, {}}, false},
      {"a gold kind not in the level", {{101, 102}, {3, 6}, {1}, {103}, {3}}, false},
      {"a gold kind twice", {{101, 102}, {3, 6}, {1}, {102, 102}, {3, 3}}, false},
  };
  for (const auto& c : mode2) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(DataManager::ListsFit(7, c.lists, tables), c.fits);
    EXPECT_EQ(log.count(), c.fits ? 0u : 1u);
  }
}

// A launch on a store whose level number went negative reaches the home at level 1.
TEST(StoredValuesLaunch, ANegativeLevelNumberStillReachesTheHome) {
  // Both rows go into the same file before the harness starts, so the launch itself has to read
  // and clamp the -7.
  ScratchDir dir;
  Plant(dir / Prefs::kFileName, "CurLevelID", "-7");
  Plant(dir / Prefs::kFileName, "isAcceptProctol", "1");
  GameHarness::Options options;
  options.dataDir = dir.path();
  GameHarness game(options);
  ASSERT_TRUE(game.Launch());
  game.Advance(3.0);
  EXPECT_TRUE(UIManager::Instance().IsActive(UIType::MAIN));
  EXPECT_EQ(SaveData::Instance().CurLevelID, 1);
}

}  // namespace
