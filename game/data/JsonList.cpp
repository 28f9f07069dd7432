/*
 * Turns the JSON content tables into typed records. LoadTable fetches a table's text, ParseTable
 * makes an array document of it, and the table's own reader walks the elements with ForEachRecord,
 * pulls members through a JsonRecordReader and stores each record in a dictionary or a pool list.
 * A malformed table, a bad member or a repeated key stops the load with a ContentError, while
 * unreadable pieces of a layer plan are passed over. The remaining helpers reach layer weights by
 * kind number and pick a difficulty class for a level.
 */
#include "game/data/JsonList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/StoredKeys.h"

namespace {

// Walks the records of a table in file order, handing each to `read` with its 1-based position.
template <class Read>
void ForEachRecord(std::string_view table, const nlohmann::json& document, Read read) {
  // ParseTable checks this too, but the readers are public and can be handed a document from
  // elsewhere. Position 0 with an empty record id marks an error about the table as a whole. An
  // empty array passes and yields no records.
  if (!document.is_array()) {
    throw ContentError(std::string(table), 0, "", "", "expected a JSON array of records");
  }
  int position = 0;
  for (const auto& element : document) {
    ++position;
    // The reader refers to the element and lives for one pass of the loop, so `read` has to copy
    // out what it wants to keep.
    JsonRecordReader r(table, position, element);
    read(r);
  }
}

// The fields Mode 1 designed and pool levels share, in field order.
void ReadLevelCommon(const JsonRecordReader& r, LevelData& d) {
  d.TarClassNum = r.Integer(members::kTarClassNum);
  d.TarNum = r.Integer(members::kTarNum);
  d.OtherClassNum = r.Integer(members::kOtherClassNum);
  d.OtherNum = r.Integer(members::kOtherNum);
  d.Shape = r.ListText(members::kShape);
  d.Color = r.ListText(members::kColor);
  d.Size = r.ListText(members::kSize);
  d.Type = r.ListText(members::kType);
  d.TarModel = r.ListText(members::kTarModel);
  d.OtherModel = r.ListText(members::kOtherModel);
  // Null or an empty text counts as 0 from here on, whereas the four counts at the top must be
  // real integers.
  d.LightningItem = r.IntegerOrBlank(members::kLightningItem);
  d.TimeItem = r.IntegerOrBlank(members::kTimeItem);
  d.CollectItem = r.IntegerOrBlank(members::kCollectItem);
  d.LevelTime = r.IntegerOrBlank(members::kLevelTime);
}

// Fills what both Mode 2 tables have in common. LevelId and difficulty are left to the callers;
// the target and other counts, the model lists and the item fields keep their defaults.
void ReadModel2Common(const JsonRecordReader& r, Model2_LevelData& d) {
  d.Num = r.IntegerOrNull(members::kNum);
  d.ClassNum = r.IntegerOrNull(members::kClassNum);
  d.Shape = r.ListText(members::kShape);
  d.Color = r.ListText(members::kColor);
  d.Size = r.ListText(members::kSize);
  d.Type = r.ListText(members::kType);
  d.TarID = r.ListText(members::kTarID);
  d.LevelTime = r.IntegerOrBlank(members::kLevelTime);
  // Pairs the member name for each kind with the field for the same kind. Raising kLayerKindCount
  // without a matching case in WeightField would make LayerWeightRef throw on the first Mode 2
  // record.
  for (int kind = 1; kind <= kLayerKindCount; ++kind) {
    LayerWeightRef(d, kind) = r.Integer(members::Weigh(kind));
  }
}

// A repeated key ends the load instead of replacing the earlier record, and the error names the
// row that came second. `keyMember` is used just for that message.
template <class Record>
void AddUnique(JsonDictionary<int, Record>& dic, const JsonRecordReader& r, const char* keyMember, int key,
               Record record) {
  if (!dic.TryAdd(key, std::move(record))) r.Fail(keyMember, "duplicate key " + std::to_string(key));
}

// Reward rows of the daily, star and level tables; only the daily table has "coin".
void ReadRewards(std::string_view table, const nlohmann::json& document, JsonDictionary<int, DailyRewardData>& dic,
                 bool withCoin) {
  ForEachRecord(table, document, [&](const JsonRecordReader& r) {
    DailyRewardData d;
    d.id = r.Integer(members::kId);
    d.reward = r.Integer(members::kReward);
    d.rewardNum = r.Integer(members::kRewardNum);
    // Without the flag the member is not looked up, so a row may lack it, and coin stays 0.
    if (withCoin) d.coin = r.Integer(members::kCoin);
    AddUnique(dic, r, members::kId, d.id, d);
  });
}

}  // namespace

namespace {

// The weight field of layer kind 1 ... 14, for const and mutable records alike.
template <class Level>
auto* WeightField(Level& level, int kind) {
  // Each return must have the same pointer type for `auto*` to be deduced: const int* for a const
  // level, int* otherwise. That is why the default case casts its null pointer.
  switch (kind) {
    case 1: return &level.weight1;
    case 2: return &level.weight2;
    case 3: return &level.weight3;
    case 4: return &level.weight4;
    case 5: return &level.weight5;
    case 6: return &level.weight6;
    case 7: return &level.weight7;
    case 8: return &level.weight8;
    case 9: return &level.weight9;
    case 10: return &level.weight10;
    case 11: return &level.weight11;
    case 12: return &level.weight12;
    case 13: return &level.weight13;
    case 14: return &level.weight14;
    default: return static_cast<decltype(&level.weight1)>(nullptr);
  }
}

}  // namespace

int LayerWeight(const Model2_LevelData& level, int kind) {
  const int* weight = WeightField(level, kind);
  return weight == nullptr ? 0 : *weight;
}

// A reference has to name a real field, so an unknown kind cannot fall back to 0 here as it does
// in LayerWeight.
int& LayerWeightRef(Model2_LevelData& level, int kind) {
  int* weight = WeightField(level, kind);
  if (weight == nullptr) throw std::out_of_range("layer kind outside 1 ... 14");
  return *weight;
}

// The readers below build their keys with these two functions; the number is not padded, so level
// 7 gives "Level7".
std::string JsonList::LevelKey(int levelId) { return "Level" + std::to_string(levelId); }
std::string JsonList::Model2LevelKey(int levelId) { return "Model_2_Level" + std::to_string(levelId); }

nlohmann::json JsonList::ParseTable(std::string_view table, std::string_view text) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // parse errors and number overflows alike
    // Drop the library's "[json.exception.parse_error.101] " tag; keep the position text.
    std::string what = e.what();
    // Both conditions are needed: a message without the tag, or without its closing bracket, is
    // passed on whole.
    if (auto cut = what.find("] "); what.starts_with("[json.exception") && cut != std::string::npos) {
      what.erase(0, cut + 2);
    }
    throw ContentError(std::string(table), 0, "", "", "does not parse: " + what);
  }
  if (!document.is_array()) {
    throw ContentError(std::string(table), 0, "", "", "expected a JSON array of records");
  }
  return document;
}

nlohmann::json JsonList::LoadTable(std::string_view table) {
  auto text = engine::LoadTextAsset(table);
  // This covers an absent asset only. One that exists but holds no text goes on to ParseTable and
  // fails there as a parse error.
  if (!text) throw ContentError(std::string(table), 0, "", "", "text asset not found");
  return ParseTable(table, *text);
}

nlohmann::json JsonList::LevelList() const { return LoadTable(kLevelList); }
nlohmann::json JsonList::LevelAllList() const { return LoadTable(kLevelAll); }
nlohmann::json JsonList::LevelAllListModel2() const { return LoadTable(kModel2LevelAll); }
nlohmann::json JsonList::ModelList() const { return LoadTable(kModelList); }
nlohmann::json JsonList::CollectItemList() const { return LoadTable(kItemReward); }
nlohmann::json JsonList::DailyRewardList() const { return LoadTable(kDailyReward); }
nlohmann::json JsonList::LevelData_Model2_List() const { return LoadTable(kModel2LevelList); }
nlohmann::json JsonList::Kuang_PreList() const { return LoadTable(kKuangListPre); }
nlohmann::json JsonList::StartRewardList() const { return LoadTable(kStarReward); }
nlohmann::json JsonList::LevelRewardList() const { return LoadTable(kLevelReward); }

// Each document is a temporary that is destroyed once its reader returns, so no two parsed tables
// are held at the same time. Nothing is cleared first: a second run on the same object would stop
// at the first designed level with a duplicate key, so call it on a fresh JsonList.
void JsonList::ReadJsonList() {
  JsonLevelList(LevelList());
  JsonLeveAlllList(LevelAllList());
  JsonLeveAlllList_Model2(LevelAllListModel2());
  JsonModelList(ModelList());
  JsonCollectItemList(CollectItemList());
  JsonDailyRewardList(DailyRewardList());
  JsonLevelData_Model2_lList(LevelData_Model2_List());
  JsonKuanglList(Kuang_PreList());
  JsonStratRewardList(StartRewardList());
  JsonLevelRewardList(LevelRewardList());
}

// Compares the path text, not the pointer, so `table` need not be one of the kTables constants
// themselves. A new table needs a branch here as well as a call in ReadJsonList.
void JsonList::ReadTable(std::string_view table, const nlohmann::json& document) {
  if (table == kLevelList) return JsonLevelList(document);
  if (table == kLevelAll) return JsonLeveAlllList(document);
  if (table == kModel2LevelAll) return JsonLeveAlllList_Model2(document);
  if (table == kModelList) return JsonModelList(document);
  if (table == kItemReward) return JsonCollectItemList(document);
  if (table == kDailyReward) return JsonDailyRewardList(document);
  if (table == kModel2LevelList) return JsonLevelData_Model2_lList(document);
  if (table == kKuangListPre) return JsonKuanglList(document);
  if (table == kStarReward) return JsonStratRewardList(document);
  if (table == kLevelReward) return JsonLevelRewardList(document);
  throw std::invalid_argument("not a content table: " + std::string(table));
}

void JsonList::JsonLevelList(const nlohmann::json& table) {
  ForEachRecord(kLevelList, table, [&](const JsonRecordReader& r) {
    auto d = std::make_shared<LevelData>();
    d->Id = r.Integer(members::kId);
    d->LevelId = r.Integer(members::kLevel);
    ReadLevelCommon(r, *d);
    // The key comes from the level number, not from Id. Two rows with level 7 both make "Level7",
    // and the second one fails even if their Ids differ.
    const std::string key = LevelKey(d->LevelId);
    if (!JsongLevelDataDic.TryAdd(key, d)) r.Fail(members::kLevel, "duplicate key \"" + key + "\"");
  });
}

// Pool levels have no level number, so LevelId stays 0. They go into a list without a key check,
// and rows with equal Ids are all kept.
void JsonList::JsonLeveAlllList(const nlohmann::json& table) {
  ForEachRecord(kLevelAll, table, [&](const JsonRecordReader& r) {
    auto d = std::make_shared<LevelData>();
    d->Id = r.Integer(members::kId);
    d->difficulty = r.Text(members::kDifficulty);
    ReadLevelCommon(r, *d);
    JsongLevelAllDataList.push_back(std::move(d));
  });
}

void JsonList::JsonLeveAlllList_Model2(const nlohmann::json& table) {
  ForEachRecord(kModel2LevelAll, table, [&](const JsonRecordReader& r) {
    auto d = std::make_shared<Model2_LevelData>();
    d->Id = r.Integer(members::kId);
    // A null difficulty becomes an empty text here, while the Mode 1 pool rejects it.
    d->difficulty = r.TextOrNull(members::kDifficulty);
    ReadModel2Common(r, *d);
    JsongLevelAllDataList_Model2.push_back(std::move(d));
  });
}

// The designed counterpart of the Mode 2 pool: it takes a level number instead of a difficulty,
// which stays empty, and must be unique by that number.
void JsonList::JsonLevelData_Model2_lList(const nlohmann::json& table) {
  ForEachRecord(kModel2LevelList, table, [&](const JsonRecordReader& r) {
    auto d = std::make_shared<Model2_LevelData>();
    d->Id = r.Integer(members::kId);
    d->LevelId = r.Integer(members::kLevel);
    ReadModel2Common(r, *d);
    const std::string key = Model2LevelKey(d->LevelId);
    if (!JsongLevelData_Model_2_Dic.TryAdd(key, d)) r.Fail(members::kLevel, "duplicate key \"" + key + "\"");
  });
}

void JsonList::JsonModelList(const nlohmann::json& table) {
  ForEachRecord(kModelList, table, [&](const JsonRecordReader& r) {
    ModelData d;
    d.ModelID = r.Integer(members::kId);
    d.Memo = r.Text(members::kMemo);
    d.Shape = r.Integer(members::kShape);
    d.Color = r.Integer(members::kColor);
    d.Size = r.Integer(members::kSize);
    d.Type = r.Integer(members::kType);
    // Accepts the size as a number or as text, so 0.5 and "0.5" give the same value.
    d.Unitsize = r.NumberText(members::kUnitSize);
    d.UnlockLevel = r.Integer(members::kUnlockLevle);
    AddUnique(JsonModelDataDic, r, members::kId, d.ModelID, d);
  });
}

void JsonList::JsonCollectItemList(const nlohmann::json& table) {
  ForEachRecord(kItemReward, table, [&](const JsonRecordReader& r) {
    CollectItemData d;
    d.id = r.Integer(members::kId);
    // The table has no separate level column: the id doubles as the collection level and as the
    // dictionary key.
    d.CollectLevel = d.id;
    d.itemNum = r.Integer(members::kItemNum);
    d.reward = r.Integer(members::kReward);
    d.rewardNum = r.Integer(members::kRewardNum);
    AddUnique(JsonCollectItemDataDic, r, members::kId, d.CollectLevel, d);
  });
}

void JsonList::JsonDailyRewardList(const nlohmann::json& table) {
  ReadRewards(kDailyReward, table, JsonDailyRewardDataDic, true);
}

void JsonList::JsonStratRewardList(const nlohmann::json& table) {
  ReadRewards(kStarReward, table, JsonStartRewardDataDic, false);
}

void JsonList::JsonLevelRewardList(const nlohmann::json& table) {
  ReadRewards(kLevelReward, table, JsonLevelRewardDataDic, false);
}

void JsonList::JsonKuanglList(const nlohmann::json& table) {
  ForEachRecord(kKuangListPre, table, [&](const JsonRecordReader& r) {
    KuangData d;
    // These three may be stored as numbers or as text. Because the key is the parsed value, rows
    // with ids 3 and "3" count as duplicates.
    d.Id = r.IntegerText(members::kId);
    d.Type = r.IntegerText(members::kType);
    d.Type_id = r.IntegerText(members::kType_id);
    d.array = r.Text(members::kArray);
    d.arraySeat.fill(0);
    // The record keeps the range text next to the expanded cells. A malformed range does not fail
    // the record; its cells just stay 0.
    SetArraySeat(d.array, d.arraySeat);
    AddUnique(JsongKuangDataDic, r, members::kId, d.Id, d);
  });
}

// The draw is made before the level is looked at, so each call advances the random sequence once,
// even for levels whose class is fixed.
std::string JsonList::DiffChoose(int curLevel) { return DiffChooseWithDraw(curLevel, engine::Random::Range(0, 100)); }

// The draw decides only from level 15 up. At level 17, r = 44 gives "easy" and 45 gives "normal",
// so 45 of 100 draws are easy. Levels 20 to 24 are easy for 20 draws in 100, and from 25 on 30 are
// normal and 70 hard. Levels below 8 reach the last line and are "normal".
std::string JsonList::DiffChooseWithDraw(int curLevel, int r) {
  if (curLevel >= 8 && curLevel <= 14) return "easy";
  if (curLevel >= 15 && curLevel <= 19) return r <= 44 ? "easy" : "normal";
  if (curLevel >= 20 && curLevel <= 24) return r <= 19 ? "easy" : "normal";
  if (curLevel >= 25) return r <= 29 ? "normal" : "hard";
  return "normal";
}

// Only sets cells to 1 and never resets one, so the caller must pass a cleared array to get just
// the cells of this text. Overlapping ranges do no harm.
std::array<int, kLayerPlanCells>& JsonList::SetArraySeat(const std::string& array,
                                                         std::array<int, kLayerPlanCells>& arraySeat) {
  for (const std::string& piece : json_conventions::SplitListAt(array, ',')) {
    const auto ends = json_conventions::SplitListAt(piece, '-');
    int a = 0;
    int b = 0;
    // A piece needs exactly two integer ends. "5" has one, "-3-5" splits into three, and "0 - 6"
    // has spaces that do not parse; each is skipped and the rest of the list still counts.
    if (ends.size() != 2 || !json_conventions::ParseIntegerText(ends[0], a) ||
        !json_conventions::ParseIntegerText(ends[1], b)) {
      continue;
    }
    // Both ends are included and the range is clipped to the plan: "45-60" marks 45 to 48. A
    // reversed range such as "6-0" marks nothing.
    for (long long j = std::max(a, 0); j <= b && j < kLayerPlanCells; ++j) arraySeat[static_cast<std::size_t>(j)] = 1;
  }
  return arraySeat;
}
