/*
 * Tests how level records and level lists are stored as texts in Prefs and read back through
 * DataManager. Tests save through DataManager or plant raw texts under the keys, often close and
 * reopen the store, then load and compare. Two families are covered, plain "Level_" keys and
 * "Model_2_Level_" keys. A load that finds nothing usable answers with an empty optional, and for
 * damaged text the number of log entries is checked as well.
 */
#include "game/data/DataManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"
#include "support/PrefsScratch.h"

using engine::Prefs;
using prefs_test::ScratchDir;

namespace {

class LevelStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Prefs::Open(dir_.path())); }
  void TearDown() override { Prefs::Close(); }
  // Reopens the same folder, so what is read afterwards comes from the store and not from memory.
  // A failing ASSERT_TRUE leaves only this helper; the calling test goes on.
  void Restart() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_.path()));
  }
  ScratchDir dir_;
};

// ordered_json keeps members in the order of the text, whereas the default nlohmann::json sorts
// them by name and would hide a change of order.
std::vector<std::string> MemberNames(const std::string& json) {
  std::vector<std::string> names;
  const auto doc = nlohmann::ordered_json::parse(json);
  for (const auto& [name, value] : doc.items()) names.push_back(name);
  return names;
}

// Size and OtherModel stay empty on purpose of the round trip: an empty list has to be written as
// [] and not left out.
LevelData SampleLevel() {
  LevelData l;
  l.Id = 11;
  l.LevelId = 12;
  l.difficulty = "hard";
  l.TarClassNum = 3;
  l.TarNum = 27;
  l.OtherClassNum = 2;
  l.OtherNum = 12;
  l.Shape = {"1"};
  l.Color = {"2", "3"};
  l.Size = {};
  l.Type = {"0"};
  l.TarModel = {"101", "102"};
  l.OtherModel = {};
  l.LightningItem = 1;
  l.TimeItem = 2;
  l.CollectItem = 3;
  l.LevelTime = 180;
  return l;
}

TEST_F(LevelStoreTest, LevelRecordRoundTripsThroughARestartInDeclarationOrder) {
  const LevelData level = SampleLevel();
  DataManager::SaveLevelAllData(12, level);
  const std::string text = Prefs::GetString("Level_12_Data");
  EXPECT_EQ(MemberNames(text),
            (std::vector<std::string>{"Id", "LevelId", "difficulty", "TarClassNum", "TarNum", "OtherClassNum",
                                      "OtherNum", "Shape", "Color", "Size", "Type", "TarModel", "OtherModel",
                                      "LightningItem", "TimeItem", "CollectItem", "LevelTime"}));
  // The searched pieces contain no spaces, so these checks also hold the writer to compact output.
  EXPECT_NE(text.find(R"("difficulty":"hard")"), std::string::npos);
  EXPECT_NE(text.find(R"("Size":[])"), std::string::npos);
  Restart();
  const auto back = DataManager::LoadLevelAllData(12);
  ASSERT_TRUE(back.has_value());
  // Writing the loaded record again and comparing the texts covers all stored members at once, so
  // a new member needs no extra line here.
  EXPECT_EQ(DataManager::LevelDataToJson(*back), text);
  EXPECT_EQ(back->TarModel, level.TarModel);
  EXPECT_EQ(back->LevelTime, 180);
  EXPECT_FALSE(DataManager::LoadLevelAllData(13).has_value());
}

TEST_F(LevelStoreTest, Model2RecordRoundTripsWithEveryField) {
  Model2_LevelData level;
  level.Id = 5;
  level.LevelId = 6;
  level.difficulty = "easy";
  level.Num = 90;
  level.ClassNum = 10;
  level.TarID = {"7", "8"};
  level.Shape = {"1"};
  // Only three of the fourteen weights are set. The rest keep their defaults and must still appear
  // in the stored text, as the name check below demands.
  level.weight1 = 1;
  level.weight7 = 70;
  level.weight14 = 140;
  level.LevelTime = 240;
  DataManager::SaveLevelAllData_Model2(6, level);
  const auto names = MemberNames(Prefs::GetString("Model_2_Level_6_Data"));
  std::vector<std::string> expected{
      "Id",         "LevelId",  "difficulty",    "TarClassNum", "TarNum",      "OtherClassNum", "OtherNum",
      "Num",        "ClassNum", "Shape",         "Color",       "Size",        "Type",          "TarModel",
      "OtherModel", "TarID",    "LightningItem", "TimeItem",    "CollectItem", "LevelTime"};
  // Adds weight1 to weight14 after the 20 names above, 34 members in all; the order counts because
  // the vectors are compared element by element.
  for (int i = 1; i <= 14; ++i) expected.push_back("weight" + std::to_string(i));
  EXPECT_EQ(names, expected);
  Restart();
  const auto back = DataManager::LoadLevelAllData_Model2(6);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(DataManager::Model2LevelDataToJson(*back), DataManager::Model2LevelDataToJson(level));
  EXPECT_EQ(back->weight7, 70);
  EXPECT_EQ(back->TarID, level.TarID);
}

TEST_F(LevelStoreTest, AbsentEmptyOrUnreadableRecordIsNoStoredLevel) {
  struct Case {
    std::string text;
    bool logged;  // a damaged record is reported; an empty one is simply not there
  };
  // Damage includes valid JSON of the wrong kind: a top level that is no object, a fraction, a
  // list element that is no text, and 3000000000, which exceeds the int limit of 2147483647.
  const std::vector<Case> none{
      {"", false},
      {"  \n", false},
      {"null", false},
      {"{}", false},
      {"not json", true},
      {"[1,2]", true},
      {"42", true},
      {R"({"LevelId":"seven"})", true},
      {R"({"LevelId":3000000000})", true},
      {R"({"LevelId":1.5})", true},
      {R"({"Shape":[1]})", true},
      {R"({"Shape":"1"})", true},
      {R"({"LevelId":1} trailing)", true},
  };
  for (const Case& c : none) {
    SCOPED_TRACE(c.text);
    Prefs::SetString("Level_3_Data", c.text);
    Prefs::SetString("Model_2_Level_3_Data", c.text);
    // Created after the writes and anew for each case, so the count covers just the two loads
    // below: one entry from each loader makes 2.
    LogCapture log;
    EXPECT_FALSE(DataManager::LoadLevelAllData(3).has_value());
    EXPECT_FALSE(DataManager::LoadLevelAllData_Model2(3).has_value());
    EXPECT_EQ(log.count(), c.logged ? 2u : 0u) << log.joined();
  }
  Prefs::SetInt("Level_3_Data", 7);  // a number where a text belongs
  EXPECT_FALSE(DataManager::LoadLevelAllData(3).has_value());

  // Members that are absent (or null) keep the defaults; unknown members are ignored.
  Prefs::SetString("Level_3_Data", R"({"LevelId":3,"Shape":null,"Extra":{"a":1},"LevelTime":4294967295})");
  // 4294967295 is 2^32 - 1: it would fit an unsigned 32-bit value but not an int. One such member
  // makes the whole record unusable, although LevelId is readable.
  EXPECT_FALSE(DataManager::LoadLevelAllData(3).has_value()) << "a time beyond 32 bits is damage";
  Prefs::SetString("Level_3_Data", R"({"LevelId":3,"Shape":null,"Extra":{"a":1}})");
  const auto partial = DataManager::LoadLevelAllData(3);
  ASSERT_TRUE(partial.has_value());
  EXPECT_EQ(partial->LevelId, 3);
  EXPECT_EQ(partial->LevelTime, 0);
  EXPECT_TRUE(partial->Shape.empty());
}

TEST_F(LevelStoreTest, Mode1ListsRoundTripAsCommaTexts) {
  DataManager::SaveLevelDataList(8, {101, 7, -3, 2147483647}, {3, 6, 9, 0});
  EXPECT_EQ(Prefs::GetString("Level_8_IdData"), "101,7,-3,2147483647");
  EXPECT_EQ(Prefs::GetString("Level_8_NumData"), "3,6,9,0");
  // Saving empty lists still makes a stored level: after the restart level 9 loads as two empty
  // lists, while level 10, which was not saved, gives no value.
  DataManager::SaveLevelDataList(9, {}, {});
  EXPECT_EQ(Prefs::GetString("Level_9_IdData"), "");
  Restart();
  const auto lists = DataManager::LoadLevelDataList(8);
  ASSERT_TRUE(lists.has_value());
  EXPECT_EQ(lists->idlist, (std::vector<int>{101, 7, -3, 2147483647}));
  EXPECT_EQ(lists->numlist, (std::vector<int>{3, 6, 9, 0}));
  const auto empty = DataManager::LoadLevelDataList(9);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->idlist.empty() && empty->numlist.empty());
  EXPECT_FALSE(DataManager::LoadLevelDataList(10).has_value());
}

TEST_F(LevelStoreTest, Mode2GoldListsAreReadOnlyWhenThereAreGoldKinds) {
  DataManager::SaveLevelDataList_Model2(4, {1, 2, 3}, {6, 9, 3}, {5, 1, 12}, {70}, {6});
  // Two ids but a single lay entry: the length of the lay list is not tied to the id list, unlike
  // the counts.
  DataManager::SaveLevelDataList_Model2(5, {1, 2}, {3, 3}, {2}, {}, {});
  Prefs::SetString("Model_2_Level_5_Gold_NumData", "junk");  // ignored: no gold ids
  Restart();
  const auto gold = DataManager::LoadLevelDataList_Model2(4);
  ASSERT_TRUE(gold.has_value());
  EXPECT_EQ(gold->idlist, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(gold->numlist, (std::vector<int>{6, 9, 3}));
  EXPECT_EQ(gold->laylist, (std::vector<int>{5, 1, 12}));
  EXPECT_EQ(gold->Goldidlist, (std::vector<int>{70}));
  EXPECT_EQ(gold->Goldnumlist, (std::vector<int>{6}));
  const auto plain = DataManager::LoadLevelDataList_Model2(5);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->laylist, (std::vector<int>{2}));
  EXPECT_TRUE(plain->Goldidlist.empty() && plain->Goldnumlist.empty());
}

TEST_F(LevelStoreTest, UnreadableOrMismatchedListsAreNoStoredLevel) {
  // Parsing is strict: no blanks, plus signs, hex, empty pieces or other separators, and
  // 99999999999 is refused because it does not fit an int.
  for (const char* bad : {"1,,2", "1, 2", "a", "1,", ",1", "99999999999", "+1", "0x10", "1;2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(DataManager::SplitList(bad).has_value());
    Prefs::SetString("Level_2_IdData", bad);
    Prefs::SetString("Level_2_NumData", "3");
    LogCapture log;
    EXPECT_FALSE(DataManager::LoadLevelDataList(2).has_value());
    // One damaged list gives one log entry, even though the count list beside it is readable.
    EXPECT_EQ(log.count(), 1u);
  }
  // Each text parses by itself, but two ids against one count cannot be paired, so the level is
  // refused.
  DataManager::SaveLevelDataList(2, {1, 2}, {3});
  EXPECT_FALSE(DataManager::LoadLevelDataList(2).has_value());
  // The same pairing rule applies to the gold lists: two gold ids with one count are refused, and
  // the matching pair saved next loads again.
  DataManager::SaveLevelDataList_Model2(2, {1}, {3}, {1}, {70, 76}, {3});
  EXPECT_FALSE(DataManager::LoadLevelDataList_Model2(2).has_value());
  DataManager::SaveLevelDataList_Model2(2, {1}, {3}, {1}, {70}, {3});
  EXPECT_TRUE(DataManager::LoadLevelDataList_Model2(2).has_value());
}

}  // namespace
