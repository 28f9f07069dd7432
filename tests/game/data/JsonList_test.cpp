/*
 * Tests the reading of game tables from JSON, from single members up to whole files, along with
 * two helpers for seat plans and difficulty. Member tests go through JsonRecordReader, whose
 * methods each accept certain value forms and throw ContentError for others. Table tests point the
 * assets folder at a fixture directory, load, and compare the message and the records kept.
 * Records read before an error stay in the JsonList, so the tests use a new list for each load.
 */
#include "game/data/JsonList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonRecordReader.h"

namespace {

// Reads member "m" of {"m": <json>} by one convention and renders the result (lists as 2[a|b],
// texts in quotes), or "! " and the problem of the ContentError.
std::string ReadAs(const std::string& convention, const std::string& json) {
  // An empty text stands for an absent member, which differs from null: the record then has no "m"
  // at all.
  const nlohmann::json record =
      json.empty() ? nlohmann::json::object() : nlohmann::json{{"m", nlohmann::json::parse(json)}};
  const JsonRecordReader r("GameData/test", 1, record);
  try {
    if (convention == "integer") return std::to_string(r.Integer("m"));
    if (convention == "integer-or-null") return std::to_string(r.IntegerOrNull("m"));
    if (convention == "integer-or-blank") return std::to_string(r.IntegerOrBlank("m"));
    if (convention == "integer text") return std::to_string(r.IntegerText("m"));
    if (convention == "number text") {
      // Goes through a stream because std::to_string would print 1.5 as 1.500000; the default
      // stream format gives "1.5" and "2".
      std::ostringstream out;
      out << r.NumberText("m");
      return out.str();
    }
    if (convention == "text") return "\"" + r.Text("m") + "\"";
    if (convention == "text-or-null") return "\"" + r.TextOrNull("m") + "\"";
    if (convention == "list text") {
      const auto list = r.ListText("m");
      std::string out = std::to_string(list.size()) + "[";
      for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
      return out + "]";
    }
  } catch (const ContentError& e) {
    return "! " + e.problem;
  }
  // Matches no expected value in the table, so a misspelt convention name fails instead of passing
  // unnoticed.
  return "unknown convention";
}

struct ConventionCase {
  const char* convention;
  const char* json;  // empty: the member is absent
  const char* expected;
};

// Messages quote the value as the JSON library prints it, not as written: 1e300 comes back as
// 1e+300 and [3, 17] as [3,17]. The number limit is narrower than a double, since 1e39 fits a
// double but not a float. A list text is cut at each semicolon and keeps empty pieces, so "a;;b;"
// gives the four pieces a, empty, b, empty; null counts as the single piece "0".
const ConventionCase kConventionCases[] = {
    {"integer", "5", "5"},
    {"integer", "-3", "-3"},
    {"integer", "2147483647", "2147483647"},
    {"integer", "2147483648", "! expected an integer, got 2147483648"},
    {"integer", "-2147483649", "! expected an integer, got -2147483649"},
    {"integer", "1.0", "! expected an integer, got 1.0"},
    {"integer", "\"5\"", "! expected an integer, got \"5\""},
    {"integer", "null", "! expected an integer, got null"},
    {"integer", "true", "! expected an integer, got true"},
    {"integer", "", "! missing"},
    {"integer-or-null", "null", "0"},
    {"integer-or-null", "7", "7"},
    {"integer-or-null", "\"\"", "! expected an integer or null, got \"\""},
    {"integer-or-blank", "\"\"", "0"},
    {"integer-or-blank", "null", "0"},
    {"integer-or-blank", "2", "2"},
    {"integer-or-blank", "\"2\"", "! expected an integer, null or an empty text, got \"2\""},
    {"integer-or-blank", "1.5", "! expected an integer, null or an empty text, got 1.5"},
    {"integer text", "\"12\"", "12"},
    {"integer text", "12", "12"},
    {"integer text", "\"-4\"", "-4"},
    {"integer text", "\"1.5\"", "! expected an integer text, got \"1.5\""},
    {"integer text", "\"abc\"", "! expected an integer text, got \"abc\""},
    {"integer text", "\"\"", "! expected an integer text, got \"\""},
    {"integer text", "\" 3\"", "! expected an integer text, got \" 3\""},
    {"integer text", "\"99999999999\"", "! expected an integer text, got \"99999999999\""},
    {"integer text", "null", "! expected an integer text, got null"},
    {"number text", "1.5", "1.5"},
    {"number text", "\"1.5\"", "1.5"},
    {"number text", "2", "2"},
    {"number text", "\"-0.25\"", "-0.25"},
    {"number text", "\"abc\"", "! expected a number text, got \"abc\""},
    {"number text", "\"1.5x\"", "! expected a number text, got \"1.5x\""},
    {"number text", "\"\"", "! expected a number text, got \"\""},
    {"number text", "\"nan\"", "! expected a number text, got \"nan\""},
    {"number text", "\"inf\"", "! expected a number text, got \"inf\""},
    {"number text", "1e300", "! expected a number text, got 1e+300"},
    {"number text", "\"1e39\"", "! expected a number text, got \"1e39\""},
    {"text", "\"abc\"", "\"abc\""},
    {"text", "12", "\"12\""},
    {"text", "true", "\"true\""},
    {"text", "null", "! expected a text, got null"},
    {"text", "[1]", "! expected a text, got [1]"},
    {"text-or-null", "null", "\"\""},
    {"text-or-null", "\"hard\"", "\"hard\""},
    {"text-or-null", "3", "\"3\""},
    {"text-or-null", "{}", "! expected a text or null, got {}"},
    {"list text", "0", "1[0]"},
    {"list text", "null", "1[0]"},
    {"list text", "\"3;17\"", "2[3|17]"},
    {"list text", "\"\"", "1[]"},
    {"list text", "\"a;;b;\"", "4[a||b|]"},
    {"list text", "1.5", "1[1.5]"},
    {"list text", "[3, 17]", "! expected a list text, got [3,17]"},
    {"list text", "", "! missing"},
};

TEST(JsonListConventions, EachConventionAcceptsItsValuesAndNamesTheRest) {
  for (const auto& c : kConventionCases) {
    // One loop runs all rows, so the message names the convention and the input to identify the
    // failing row.
    EXPECT_EQ(ReadAs(c.convention, c.json), c.expected) << c.convention << " of " << (*c.json ? c.json : "(absent)");
  }
}

TEST(JsonListConventions, LongValuesAreCutInMessages) {
  const std::string longText = "\"" + std::string(200, 'x') + "\"";
  const std::string got = ReadAs("integer", longText);
  // The fixed part "! expected an integer, got " takes 27 characters, which leaves at most 52 for
  // the shortened value and its dots.
  EXPECT_LT(got.size(), 80u);
  EXPECT_TRUE(got.ends_with("...")) << got;
}

TEST(JsonListSetArraySeat, MarksOnlyWellFormedRunsInsideThePlan) {
  struct Case {
    const char* array;
    std::vector<int> cells;
  };
  // A run is first-last with both ends included. "40-60" is cut at 48, the last cell of the plan,
  // while reversed or malformed runs mark nothing. A bad run does not end the reading: in
  // "5-3,7,a-2,10-11" the last run still marks 10 and 11.
  const Case cases[] = {
      {"0-6,14-20", {0, 1, 2, 3, 4, 5, 6, 14, 15, 16, 17, 18, 19, 20}},
      {"40-60", {40, 41, 42, 43, 44, 45, 46, 47, 48}},
      {"5-3", {}},
      {"7", {}},
      {"a-2", {}},
      {"-1-3", {}},
      {"", {}},
      {"48-48,0-0", {0, 48}},
      {"5-3,7,a-2,10-11", {10, 11}},
  };
  for (const auto& c : cases) {
    // Starts as all zeros and is new for each case, so marks cannot carry over from the case
    // before.
    std::array<int, kLayerPlanCells> seat{};
    auto& same = JsonList::SetArraySeat(c.array, seat);
    // The returned reference must be the array passed in, not a copy, so that a caller may use
    // either.
    EXPECT_EQ(&same, &seat);
    std::vector<int> marked;
    for (int i = 0; i < kLayerPlanCells; ++i) {
      // Cells are collected in ascending order whatever the order of the runs, which is why
      // "48-48,0-0" expects 0 before 48.
      if (seat[static_cast<std::size_t>(i)] == 1) marked.push_back(i);
      EXPECT_TRUE(seat[static_cast<std::size_t>(i)] == 0 || seat[static_cast<std::size_t>(i)] == 1);
    }
    EXPECT_EQ(marked, c.cells) << c.array;
  }
}

TEST(JsonListDiffChoose, FollowsTheLevelBandsAndTheDraw) {
  struct Case {
    int level;
    int draw;
    const char* expected;
  };
  // The rows sit at the edges of the bands. Levels up to 7 are normal and 8 to 14 easy; 15 to 19
  // are easy for draws below 45, 20 to 24 for draws below 20, otherwise normal; from 25 on, draws
  // below 30 are normal and the others hard. Moving a band means moving the pairs around its edge,
  // such as 19 and 20.
  const Case cases[] = {
      {-5, 0, "normal"}, {0, 99, "normal"},  {7, 0, "normal"},   {7, 99, "normal"},  {8, 99, "easy"},
      {14, 0, "easy"},   {15, 44, "easy"},   {15, 45, "normal"}, {19, 44, "easy"},   {19, 45, "normal"},
      {20, 19, "easy"},  {20, 20, "normal"}, {24, 19, "easy"},   {24, 99, "normal"}, {25, 29, "normal"},
      {25, 30, "hard"},  {400, 0, "normal"}, {400, 99, "hard"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonList::DiffChooseWithDraw(c.level, c.draw), c.expected) << c.level << " / " << c.draw;
  }
  // Runs through all 100 possible draws: 0 to 29 give normal, 30 to 99 give hard, hence exactly
  // 70.
  int hard = 0;
  for (int r = 0; r < 100; ++r) hard += JsonList::DiffChooseWithDraw(25, r) == "hard";
  EXPECT_EQ(hard, 70);
}

TEST(JsonListDiffChoose, DrawsFromTheEngineRandomSource) {
  // The fixed seed makes the run repeatable, so the share tested below cannot vary from one run to
  // the next.
  engine::Random::Seed(77);
  std::vector<std::string> first;
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; ++i) {
    first.push_back(JsonList::DiffChoose(17));
    ++counts[first.back()];
  }
  // Levels 15 ... 19 are "easy" for draws 0 ... 44.
  EXPECT_NEAR(counts["easy"] / 4000.0, 0.45, 0.03);
  // The two counts must add up to all the draws, so "hard" cannot have come up at this level.
  EXPECT_EQ(counts["easy"] + counts["normal"], 4000);
  // The same seed must bring back the same answers, which fails if DiffChoose draws from another
  // source. ASSERT_EQ ends the test at the first difference instead of reporting thousands.
  engine::Random::Seed(77);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(JsonList::DiffChoose(17), first[static_cast<std::size_t>(i)]);
}

// Bad tables, one fixture per failure kind: loading stops at the record and names it.
class JsonListBadTables : public ::testing::Test {
 protected:
  // The assets folder is a setting of the whole process, so it is put back here even when a test
  // stops early.
  ~JsonListBadTables() override { engine::SetAssetsDir(""); }
  static void UseFixture(const char* name) {
    engine::SetAssetsDir(std::filesystem::path(KELVORA_TEST_FIXTURES) / "tables" / name);
  }
};

TEST_F(JsonListBadTables, EachFailureKindProducesItsNamedError) {
  struct Case {
    const char* fixture;
    const char* table;
    const char* message;
    std::size_t recordsKept;
  };
  // Records count from 1 in messages, and the id comes from the record itself. Where record 2 is
  // at fault, record 1 has been kept; a text that does not parse or is not found keeps nothing.
  const Case cases[] = {
      {"missing_member", JsonList::kModelList, "GameData/modelList: record 2 (id 1013): member \"unitSize\": missing",
       1},
      {"wrong_type", JsonList::kLevelList,
       "GameData/levelList: record 2 (id 2): member \"tarNum\": expected an integer, got \"9\"", 1},
      {"unparsable_text", JsonList::kModelList,
       "GameData/modelList: record 2 (id 1013): member \"unitSize\": expected a number text, got \"abc\"", 1},
      {"duplicate_key", JsonList::kLevelList,
       "GameData/levelList: record 2 (id 7): member \"level\": duplicate key \"Level6\"", 1},
      {"bad_json", JsonList::kDailyReward,
       "GameData/dailyReward: does not parse: parse error at line 4, column 1: syntax error while parsing object key - "
       "unexpected end of input; expected string literal",
       0},
      {"bad_json", JsonList::kStarReward, "GameData/starReward: text asset not found", 0},
  };
  for (const auto& c : cases) {
    UseFixture(c.fixture);
    JsonList list;
    try {
      list.ReadTable(c.table, JsonList::LoadTable(c.table));
      // Does not end the test, so the remaining fixtures are still checked when one of them loads
      // without an error.
      ADD_FAILURE() << c.fixture << ": no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.fixture;
      EXPECT_EQ(e.table, c.table);
    }
    // Each case fills at most one of these dictionaries, so their sum is the number of records
    // kept whichever table was read.
    const std::size_t kept =
        list.JsonModelDataDic.size() + list.JsongLevelDataDic.size() + list.JsonDailyRewardDataDic.size();
    EXPECT_EQ(kept, c.recordsKept) << c.fixture;
  }
}

TEST_F(JsonListBadTables, ReadJsonListStopsAtTheBadRecordAndKeepsWhatItRead) {
  UseFixture("partial_load");
  JsonList list;
  try {
    list.ReadJsonList();
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "GameData/levelAll: record 2 (id 102): member \"difficulty\": expected a text, got null");
  }
  // A table finished before the error stays complete, and the failing one keeps its first record.
  // The ASSERT lines guard the lookups after them: indexing an empty vector would be undefined
  // behaviour.
  ASSERT_EQ(list.JsongLevelDataDic.size(), 2u);
  EXPECT_EQ(list.JsongLevelDataDic.at("Level2")->OtherNum, 3);
  ASSERT_EQ(list.JsongLevelAllDataList.size(), 1u);
  EXPECT_EQ(list.JsongLevelAllDataList[0]->difficulty, "easy");
  EXPECT_TRUE(list.JsongLevelAllDataList_Model2.empty());
  EXPECT_TRUE(list.JsonModelDataDic.empty());
}

TEST_F(JsonListBadTables, ATopLevelThatIsNoArrayOrARecordThatIsNoObjectIsRefused) {
  JsonList list;
  EXPECT_THROW(JsonList::ParseTable(JsonList::kModelList, "{\"id\": 1}"), ContentError);
  // A number too large for any type is bad text too, not a crash.
  EXPECT_THROW(JsonList::ParseTable(JsonList::kModelList, "[{\"id\": 55e555}]"), ContentError);
  try {
    // Hands over parsed JSON directly, so the check on the single record is tested here and not
    // the one in ParseTable. The message has no id because a bare 7 has none to show.
    list.JsonDailyRewardList(nlohmann::json::parse(R"([{"id": 1, "reward": 1, "rewardNum": 5, "coin": 0}, 7])"));
    FAIL() << "no error";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "GameData/dailyReward: record 2: expected an object, got 7");
  }
  EXPECT_EQ(list.JsonDailyRewardDataDic.size(), 1u);
}

TEST_F(JsonListBadTables, ResourcePathsCannotLeaveTheAssetsFolder) {
  UseFixture("partial_load");
  // Shows that the asset exists, so the refusals below are due to the form of the path and not to
  // a missing file.
  EXPECT_TRUE(engine::LoadTextAsset("GameData/levelList").has_value());
  EXPECT_FALSE(engine::LoadTextAsset("../partial_load/GameData/levelList").has_value());
  // Refused although it ends up inside the folder: the ".." part alone is enough.
  EXPECT_FALSE(engine::LoadTextAsset("GameData/../GameData/levelList").has_value());
  // std::filesystem drops the left side when joining with an absolute path, so joining by itself
  // would not keep such a name inside the folder.
  const auto absolute = std::filesystem::path(KELVORA_TEST_FIXTURES) / "tables/partial_load/GameData/levelList";
  EXPECT_FALSE(engine::LoadTextAsset(absolute.string()).has_value());
}

}  // namespace
