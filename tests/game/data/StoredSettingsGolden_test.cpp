// An install's stored settings, committed as literal text, load into the player record and the
// level lists, and saving everything back writes exactly the keys and values the fixture says.
// The fixture's keys never come from the code: a key renamed on both sides fails here.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "support/EngineFixture.h"
#include "support/PrefsScratch.h"

using engine::Prefs;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

namespace {

DateTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return DateTime{date::local_days{date::year{y} / static_cast<int>(m) / static_cast<int>(d)}} +
         std::chrono::hours(hh) + std::chrono::minutes(mm) + std::chrono::seconds(ss);
}

// Puts each member of `values` in the store as SQLite would hold what the game wrote: integers,
// reals and texts.
void Plant(RawDb& db, const nlohmann::json& values) {
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "INSERT INTO prefs(key, value) VALUES (?1, ?2)", -1, &s, nullptr),
            SQLITE_OK);
  for (const auto& [key, value] : values.items()) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (value.is_number_integer())
      sqlite3_bind_int64(s, 2, value.get<std::int64_t>());
    else if (value.is_number_float())
      sqlite3_bind_double(s, 2, value.get<double>());
    else
      sqlite3_bind_text(s, 2, value.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << key;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

// Every stored row as a line "key = value", by key, the value in JSON form: 5 an integer, 5.0 a
// real, "5" a text. One text, so a failure shows the lines that differ.
std::string Rows(RawDb& db) {
  std::string rows;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    nlohmann::json value;
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: value = sqlite3_column_int64(s, 1); break;
      case SQLITE_FLOAT: value = sqlite3_column_double(s, 1); break;
      default: value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))); break;
    }
    rows += key + " = " + value.dump() + "\n";
  }
  sqlite3_finalize(s);
  return rows;
}

// The same lines for the fixture's members (a JSON object walks its members by key).
std::string Rows(const nlohmann::json& values) {
  std::string rows;
  for (const auto& [key, value] : values.items()) rows += key + " = " + value.dump() + "\n";
  return rows;
}

class StoredSettingsGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveData::SetInstance(nullptr);
    // The game makes the store's file; the fixture fills it as an old install left it.
    ASSERT_TRUE(Prefs::Open(dir_.path()));
    Prefs::Close();
    RawDb db(dir_ / Prefs::kFileName);
    Plant(db, fixture_["stored"]);
    ASSERT_TRUE(Prefs::Open(dir_.path()));
  }
  void TearDown() override {
    Prefs::Close();
    SaveData::SetInstance(nullptr);
  }
  ScratchDir dir_;
  const nlohmann::json fixture_ = nlohmann::json::parse(FixtureText("prefs/stored_settings.json"));
};

TEST_F(StoredSettingsGolden, AnOldInstallLoadsAndSavesBackTheSameKeys) {
  DataManager::LoadGameDataFromJson();
  const SaveData& d = SaveData::Instance();
  EXPECT_EQ(d.coin, 1234);
  EXPECT_EQ(d.testtime, 7);
  EXPECT_EQ(d.CurLevelID, 42);
  EXPECT_EQ(d.CurrentEnergy, 2);
  EXPECT_EQ(d.CurRoyalRushLevel, 3);
  EXPECT_EQ(d.CDSeconds, 123);
  EXPECT_EQ(d.InfiniteSeconds, 0) << "the heart timer reads it, not the load";
  EXPECT_EQ(d.CurCollectItemLevel, 4);
  EXPECT_EQ(d.CurCollectItemLevel_Num, 5);
  EXPECT_EQ(d.CurStarItemLevel, 6);
  EXPECT_EQ(d.CurLevelItemLevel, 7);
  EXPECT_EQ(d.CurStarItemLevel_Num, 8);
  EXPECT_EQ(d.CheckInOnlineday, 9);
  EXPECT_TRUE(d.Is_Accept_DayReward);
  EXPECT_EQ(d.DayRewardDay, 6);
  EXPECT_FLOAT_EQ(d.Sensitivity, 0.25f);
  EXPECT_FALSE(d.musicSwitch);
  EXPECT_TRUE(d.soundSwitch);
  EXPECT_FALSE(d.vibrateValue);
  EXPECT_TRUE(d.isAcceptProctol);
  EXPECT_TRUE(d.isRate);
  EXPECT_EQ(d.CurCollectItemNum, 77);
  EXPECT_EQ(d.rateDate, At(2021, 3, 4, 17, 6, 7));
  EXPECT_EQ(d.StartGameTime, At(2021, 1, 2, 3, 4, 5));
  EXPECT_EQ(d.Be_OnlineTime, At(2022, 12, 31, 12, 0, 0));
  EXPECT_EQ(d.spinDate, At(2024, 2, 29, 23, 59, 59));
  EXPECT_EQ(d.rewardTime, "7/1/2025 1:02:03 AM") << "an old reward text is kept as it stands";
  EXPECT_EQ(d.Skill_ID_Num, (std::array<int, 10>{0, 4, 0, 2, 3, 1, 0, 0, 0, 0}));
  EXPECT_EQ(d.ProSkill_Clock_ItemNum, 0);
  EXPECT_EQ(d.ProSkill_Gird8_ItemNum, 9);
  EXPECT_EQ(d.ProSkill_Light_ItemNum, 11);

  const auto lists = DataManager::LoadLevelDataList(3);
  ASSERT_TRUE(lists.has_value());
  EXPECT_EQ(lists->idlist, (std::vector<int>{101, 102, 7, 8}));
  EXPECT_EQ(lists->numlist, (std::vector<int>{9, 6, 6, 6}));
  const auto level = DataManager::LoadLevelAllData(3);
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->Id, 11);
  EXPECT_EQ(level->LevelId, 3);
  EXPECT_EQ(level->TarNum, 27);
  EXPECT_EQ(level->Color, (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(level->TarModel, (std::vector<std::string>{"101", "102"}));
  EXPECT_EQ(level->LevelTime, 180);

  const auto gold = DataManager::LoadLevelDataList_Model2(12);
  ASSERT_TRUE(gold.has_value());
  EXPECT_EQ(gold->idlist, (std::vector<int>{41, 21, 13}));
  EXPECT_EQ(gold->numlist, (std::vector<int>{9, 6, 3}));
  EXPECT_EQ(gold->laylist, (std::vector<int>{7, 3, 1}));
  EXPECT_EQ(gold->Goldidlist, (std::vector<int>{70}));
  EXPECT_EQ(gold->Goldnumlist, (std::vector<int>{3}));
  const auto model2 = DataManager::LoadLevelAllData_Model2(12);
  ASSERT_TRUE(model2.has_value());
  EXPECT_EQ(model2->Num, 18);
  EXPECT_EQ(model2->ClassNum, 3);
  EXPECT_EQ(model2->TarID, (std::vector<std::string>{"41", "21"}));
  for (int kind = 1; kind <= kLayerKindCount; ++kind) {
    const int expected = kind == 3 ? 10 : kind == 5 ? 20 : kind == 7 ? 30 : kind == 14 ? 5 : 0;
    EXPECT_EQ(LayerWeight(*model2, kind), expected) << "layer kind " << kind;
  }
  const auto plain = DataManager::LoadLevelDataList_Model2(13);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->idlist, (std::vector<int>{5}));
  EXPECT_TRUE(plain->Goldidlist.empty() && plain->Goldnumlist.empty());
  EXPECT_FALSE(DataManager::LoadLevelAllData_Model2(13).has_value());

  // Everything back into an empty store, as the game saves it: the record, each booster of the
  // bar, the pre-level boosters, and the lists of the levels played. The store then holds exactly
  // what the saves wrote.
  Prefs::Close();
  RawDb(dir_ / Prefs::kFileName).Exec("DELETE FROM prefs");
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  DataManager::SaveGameDataToJson();
  for (ItemID id : {ItemID::Freeze, ItemID::Fan, ItemID::Magnet, ItemID::Undo, ItemID::Lightning})
    DataManager::SaveSkillItem(SkillSlot(id));
  DataManager::SaveProSkillItem();
  DataManager::SaveLevelDataList(3, lists->idlist, lists->numlist);
  DataManager::SaveLevelAllData(3, *level);
  for (const auto& [n, l] : {std::pair{12, *gold}, std::pair{13, *plain}})
    DataManager::SaveLevelDataList_Model2(n, l.idlist, l.numlist, l.laylist, l.Goldidlist, l.Goldnumlist);
  DataManager::SaveLevelAllData_Model2(12, *model2);
  Prefs::Close();

  RawDb db(dir_ / Prefs::kFileName);
  EXPECT_EQ(Rows(db), Rows(fixture_["saved"]));
}

}  // namespace
