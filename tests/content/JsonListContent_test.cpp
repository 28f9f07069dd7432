// The shipped tables: they load, hold what the game needs, and the content check catches the
// faults it is there for.
#include <gtest/gtest.h>

#include <functional>

#include "content/Assets.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonContentCheck.h"
#include "game/data/JsonList.h"

namespace {

// Every test gets its own freshly read tables and frame layouts, so a test may copy and damage
// them without touching another.
class JsonListContent : public ::testing::Test {
 protected:
  // The assets folder has to be set before the tables are read, as they are loaded from it. The
  // layouts are parsed once here and must give no problems, or the later checks would rest on
  // broken input.
  JsonListContent() {
    engine::SetAssetsDir(content::AssetsDir());
    tables_.ReadJsonList();
    std::vector<ContentProblem> layoutProblems;
    layouts_ = JsonContentCheck::ReadLayouts(JsonList::LoadTable(JsonList::kKuangListPre), layoutProblems);
    EXPECT_TRUE(layoutProblems.empty());
  }
  // The assets folder is global state, so it is put back for whatever runs next in the process.
  ~JsonListContent() override { engine::SetAssetsDir(""); }

  std::vector<std::string> Problems() {
    std::vector<std::string> lines;
    // Turns each problem into its text line, which is the form the fault cases compare.
    for (const auto& p : JsonContentCheck().Check(tables_, layouts_)) lines.push_back(p.Text());
    return lines;
  }

  // Builds a new table in the same order, leaving out one key; a key that is not there gives a
  // plain copy. The result is complete before it is returned, so a caller can assign it back over
  // the table it was made from.
  template <class V>
  static JsonDictionary<int, V> Without(const JsonDictionary<int, V>& dic, int key) {
    JsonDictionary<int, V> copy;
    for (const auto& [k, v] : dic) {
      if (k != key) copy.TryAdd(k, v);
    }
    return copy;
  }

  JsonList tables_;
  // For each layer kind, its frames, and for each frame the sizes of its units.
  std::map<int, JsonContentCheck::FrameUnits> layouts_;
};

TEST_F(JsonListContent, ShippedTablesHoldAGamesWorthOfContent) {
  // Tables that may grow have a lower bound; those with a fixed number of records are compared
  // exactly.
  EXPECT_GE(tables_.JsonModelDataDic.size(), 120u);
  EXPECT_EQ(tables_.JsongLevelDataDic.size(), 40u);
  EXPECT_EQ(tables_.JsongLevelData_Model_2_Dic.size(), 40u);
  EXPECT_GE(tables_.JsongLevelAllDataList.size(), 24u);
  EXPECT_GE(tables_.JsongLevelAllDataList_Model2.size(), 24u);
  EXPECT_EQ(tables_.JsongKuangDataDic.size(), 14u);
  EXPECT_EQ(tables_.JsonDailyRewardDataDic.size(), 7u);
  // Counts models per unit size. A float key works here because 1, 1.5 and 2 are held exactly, so
  // the literals below find their entries.
  std::map<float, int> sizes;
  for (const auto& [id, m] : tables_.JsonModelDataDic) ++sizes[m.Unitsize];
  EXPECT_GE(sizes[1.0f], 30);
  EXPECT_GE(sizes[1.5f], 30);
  EXPECT_GE(sizes[2.0f], 30);
  // The stored type must agree with the number of units the code expects for that kind; kind 11,
  // for example, takes 9.
  for (int kind = 1; kind <= 14; ++kind) {
    EXPECT_EQ(tables_.JsongKuangDataDic.at(kind).Type, JsonContentCheck::UnitsOfLayerKind(kind)) << kind;
  }
  // Models and layer kinds enumerate in file order.
  EXPECT_EQ(tables_.JsonModelDataDic.begin()->first, 1);
  EXPECT_EQ(tables_.JsongKuangDataDic.begin()->first, 1);
  // Checks both order and gaps: the kinds must read 1, 2, 3 and so on, so 1, 3 would fail with 3
  // against 2.
  int previous = 0;
  for (const auto& [kind, k] : tables_.JsongKuangDataDic) EXPECT_EQ(kind, ++previous);
}

TEST_F(JsonListContent, ShippedTablesPassTheContentCheck) {
  JsonContentCheck check;
  // ADD_FAILURE does not stop the test, so one run lists all the problems found.
  for (const auto& p : check.Run()) ADD_FAILURE() << p.Text();
}

TEST_F(JsonListContent, TheFirstModeTwoLevelTeachesWithThreeBigUnits) {
  const auto& level1 = *tables_.JsongLevelData_Model_2_Dic.at("Model_2_Level1");
  ASSERT_FALSE(level1.TarID.empty());
  // The target ids are stored as text, hence the conversion. The first one named must be a size-2
  // model.
  EXPECT_EQ(tables_.JsonModelDataDic.at(std::stoi(level1.TarID.front())).Unitsize, 2.0f);
  // The first layer comes from kinds 5 and up, so these are the ones the tutorial may open with. A
  // kind of weight 0 is left out, as it is not in play for this level.
  for (int kind = 5; kind <= 14; ++kind) {
    if (LayerWeight(level1, kind) == 0) continue;
    int big = 0;
    // The units are added up over all frames of the kind: frames of sizes 2, 1 and 2, 2 together
    // give the 3 needed.
    for (const auto& frame : layouts_.at(kind)) big += static_cast<int>(std::ranges::count(frame, 2.0f));
    EXPECT_GE(big, 3) << "layer kind " << kind;
  }
}

TEST_F(JsonListContent, ContentCheckNamesEachFault) {
  // fault names the case in a failure message, make does the damage on copies, and expected is the
  // whole line the check must print.
  struct Case {
    const char* fault;
    std::function<void(JsonList&, std::map<int, JsonContentCheck::FrameUnits>&)> make;
    const char* expected;
  };
  // Most rows change a single value in one record or drop one record, so the expected line can be
  // traced to it. 10 leaves 1 over when divided by 3 and 20 leaves 2; 3000 objects exceed the 100
  // layers of 4 units, which hold 400.
  const Case cases[] = {
      {"targets not in threes", [](JsonList& t, auto&) { t.JsongLevelDataDic.at("Level3")->TarNum = 10; },
       "GameData/levelList: record 3 (id 3): member \"tarNum\": 10 is not a multiple of 3"},
      {"fillers without filler kinds", [](JsonList& t, auto&) { t.JsongLevelDataDic.at("Level2")->OtherClassNum = 0; },
       "GameData/levelList: record 2 (id 2): member \"otherNum\": filler objects without filler kinds"},
      {"guide level without a filler",
       [](JsonList& t, auto&) {
         // Both filler fields go to 0. With filler objects left but no kinds, the record would
         // also show the fault of the Level2 row above.
         auto& d = *t.JsongLevelDataDic.at("Level5");
         d.OtherClassNum = 0;
         d.OtherNum = 0;
       },
       "GameData/levelList: record 5 (id 5): member \"otherClassNum\": the booster guide of level 5 picks an object "
       "of the first filler kind"},
      {"filters too narrow", [](JsonList& t, auto&) { t.JsongLevelDataDic.at("Level40")->Color = {"6"}; },
       "GameData/levelList: record 40 (id 40): member \"tarClassNum\": the level picks 18 kinds but only 3 models "
       "pass its filters"},
      {"filters admit a special item", [](JsonList& t, auto&) { t.JsongLevelDataDic.at("Level9")->Type = {"0"}; },
       "GameData/levelList: record 9 (id 9): member \"type\": the filters admit special item 1001 (gem stone "
       "(collection item))"},
      {"unknown fixed model",
       [](JsonList& t, auto&) {
         // Model 1 exists, so 999 is the only id to complain about.
         t.JsongLevelDataDic.at("Level1")->TarModel = {"1", "999"};
       },
       "GameData/levelList: record 1 (id 1): member \"tarModel\": model 999 is not in GameData/modelList"},
      {"filter code is no integer", [](JsonList& t, auto&) { t.JsongLevelDataDic.at("Level4")->Shape = {"round"}; },
       "GameData/levelList: record 4 (id 4): member \"shape\": \"round\" is not an attribute code"},
      {"mode 2 count not in threes",
       [](JsonList& t, auto&) { t.JsongLevelData_Model_2_Dic.at("Model_2_Level6")->Num = 20; },
       "GameData/Model_2levelList: record 6 (id 6): member \"num\": 20 is not a positive multiple of 3"},
      {"more objects than the frames hold",
       [](JsonList& t, auto&) { t.JsongLevelData_Model_2_Dic.at("Model_2_Level6")->Num = 3000; },
       "GameData/Model_2levelList: record 6 (id 6): member \"num\": 3000 objects cannot be seated: 100 layers of "
       "at most 4 units hold 400"},
      {"weighted layer kind missing", [](JsonList& t, auto&) { t.JsongKuangDataDic = Without(t.JsongKuangDataDic, 9); },
       "GameData/Model_2levelList: record 2 (id 2): member \"weigh9\": layer kind 9 is not in GameData/KuangList_Pre"},
      {"no first layer",
       [](JsonList& t, auto&) {
         // All kinds that can open a level lose their weight, while weight2 keeps one layer kind
         // weighted: the fault is the missing first layer, not a level without layers.
         auto& d = *t.JsongLevelData_Model_2_Dic.at("Model_2_Level3");
         for (int k = 5; k <= 14; ++k) LayerWeightRef(d, k) = 0;
         d.weight2 = 10;
       },
       "GameData/Model_2levelList: record 3 (id 3): member \"weigh5\": no weighted layer kind of 5 or above for the "
       "first layer"},
      {"tutorial without three big units",
       [](JsonList& t, auto&) {
         // Giving kind 7 a weight makes it a possible first layer, and it has no size-2 unit for
         // the tutorial.
         auto& d = *t.JsongLevelData_Model_2_Dic.at("Model_2_Level1");
         d.weight7 = 50;
       },
       "GameData/Model_2levelList: record 1 (id 1): member \"weigh7\": a first layer of kind 7 offers 0 size-2 units; "
       "the tutorial needs 3"},
      {"tutorial kind too small",
       [](JsonList& t, auto&) { t.JsongLevelData_Model_2_Dic.at("Model_2_Level1")->TarID = {"1"}; },
       "GameData/Model_2levelList: record 1 (id 1): member \"tarID\": the tutorial's first kind must be a size-2 "
       "model, named first"},
      {"reward code unknown", [](JsonList& t, auto&) { t.JsonStartRewardDataDic.at(2).reward = 11; },
       "GameData/starReward: record 2 (id 2): member \"reward\": reward code 11 is not one of 1 ... 10"},
      {"daily reward missing a day",
       [](JsonList& t, auto&) { t.JsonDailyRewardDataDic = Without(t.JsonDailyRewardDataDic, 7); },
       "GameData/dailyReward: no reward for day 7"},
      {"chest stages with a gap",
       [](JsonList& t, auto&) { t.JsonLevelRewardDataDic = Without(t.JsonLevelRewardDataDic, 4); },
       "GameData/levelReward: no record with id 4: the stages wrap to 1 there"},
      {"pool too small", [](JsonList& t, auto&) { t.JsongLevelAllDataList.resize(12); },
       "GameData/levelAll: 12 records: a draw that finds no free record takes one of records 11 ... 20"},
      {"pool class too thin",
       [](JsonList& t, auto&) {
         // The records are renamed, not removed, so the pool keeps its size and only the hard
         // class runs dry.
         for (auto& d : t.JsongLevelAllDataList_Model2) {
           if (d->difficulty == "hard") d->difficulty = "normal";
         }
       },
       "GameData/Model_2levelAll: 0 \"hard\" records: 4 are needed so recent picks never use up a class"},
      {"pool ids shared by both modes",
       [](JsonList& t, auto&) { t.JsongLevelAllDataList_Model2[0]->Id = t.JsongLevelAllDataList[3]->Id; },
       "GameData/Model_2levelAll: record 1 (id 104): member \"id\": also used in GameData/levelAll: the memory of "
       "recent picks mixes them"},
      {"layer kind with the wrong unit count", [](JsonList& t, auto&) { t.JsongKuangDataDic.at(11).Type = 8; },
       "GameData/KuangList_Pre: record 11 (id 11): member \"type\": 8 differs from the 9 units layer kind 11 takes"},
      {"layer plan piece the reader skips",
       [](JsonList& t, auto&) { t.JsongKuangDataDic.at(5).array = "16-17,23-24,31-30"; },
       "GameData/KuangList_Pre: record 5 (id 5): member \"array\": piece \"31-30\" is not a run a-b of cells 0 ... 48"},
      {"frame units wider than the frame",
       [](JsonList&, auto& layouts) {
         // One frame with two units, where layer kind 1 takes one.
         layouts[1] = {{2.0f, 1.0f}};
       },
       "GameData/KuangList_Pre: record 1 (id 1): member \"unitSize\": 2 units where layer kind 1 takes 1"},
      {"gold kind without a model", [](JsonList& t, auto&) { t.JsonModelDataDic = Without(t.JsonModelDataDic, 117); },
       "GameData/modelList: gold kind 117 has no model"},
      {"model of no unit size", [](JsonList& t, auto&) { t.JsonModelDataDic.at(12).Unitsize = 1.25f; },
       "GameData/modelList: record 12 (id 12): member \"unitSize\": unit size 1.25 is not 1, 1.5 or 2"},
  };
  for (const auto& c : cases) {
    // Every case starts from the shipped tables, so no fault adds to the one before.
    JsonList tables = tables_;
    // Level records are shared pointers: give the copy records of its own.
    for (auto& [key, d] : tables.JsongLevelDataDic) d = std::make_shared<LevelData>(*d);
    // All the level tables need this: an edit through a pointer still shared would reach tables_
    // and spoil the cases that follow.
    for (auto& [key, d] : tables.JsongLevelData_Model_2_Dic) d = std::make_shared<Model2_LevelData>(*d);
    for (auto& d : tables.JsongLevelAllDataList) d = std::make_shared<LevelData>(*d);
    for (auto& d : tables.JsongLevelAllDataList_Model2) d = std::make_shared<Model2_LevelData>(*d);
    // Copied as well, because one case edits the layouts instead of the tables.
    auto layouts = layouts_;
    c.make(tables, layouts);
    std::vector<std::string> lines;
    for (const auto& p : JsonContentCheck().Check(tables, layouts)) lines.push_back(p.Text());
    // The line is searched for among all those printed, since one change may bring up further
    // problems, such as a dropped layer kind that several levels use.
    EXPECT_TRUE(std::ranges::find(lines, std::string(c.expected)) != lines.end())
        << c.fault << "\nexpected: " << c.expected << "\ngot:\n"
        << ::testing::PrintToString(lines);
  }
  // The fixture's own tables must still pass at the end, which shows that no case wrote through to
  // them and that the lines found above came from the damage.
  EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

}  // namespace
