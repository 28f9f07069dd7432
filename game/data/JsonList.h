#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/JsonContentError.h"
#include "game/data/JsonDictionary.h"
#include "game/data/JsonRecords.h"

// The data loader: reads every content table once per game-scene load and keeps typed records.
// Afterwards the containers are read-only, except that level analysis adds generated levels to
// the two level dictionaries. Level records are shared (a pool record added under a level key is
// the same object), so a list replaced in place is seen by every later look-up.
class JsonList {
 public:
  // Resource paths of the tables (no extension; the text-asset loader adds ".json").
  static constexpr const char* kLevelList = "GameData/levelList";
  static constexpr const char* kLevelAll = "GameData/levelAll";
  static constexpr const char* kModel2LevelAll = "GameData/Model_2levelAll";
  static constexpr const char* kModelList = "GameData/modelList";
  static constexpr const char* kItemReward = "GameData/itemReward";
  static constexpr const char* kDailyReward = "GameData/dailyReward";
  static constexpr const char* kModel2LevelList = "GameData/Model_2levelList";
  static constexpr const char* kKuangListPre = "GameData/KuangList_Pre";
  static constexpr const char* kStarReward = "GameData/starReward";
  static constexpr const char* kLevelReward = "GameData/levelReward";
  // All tables in load order.
  static constexpr std::array<const char*, 10> kTables{kLevelList,  kLevelAll,    kModel2LevelAll,  kModelList,
                                                       kItemReward, kDailyReward, kModel2LevelList, kKuangListPre,
                                                       kStarReward, kLevelReward};

  // Key "Level{0}" of JsongLevelDataDic / "Model_2_Level{0}" of JsongLevelData_Model_2_Dic.
  static std::string LevelKey(int levelId);
  static std::string Model2LevelKey(int levelId);

  // Designed Mode 1 levels by "Level{LevelId}".
  JsonDictionary<std::string, std::shared_ptr<LevelData>> JsongLevelDataDic;
  // Mode 1 pool levels, file order.
  std::vector<std::shared_ptr<LevelData>> JsongLevelAllDataList;
  // Designed Mode 2 levels by "Model_2_Level{LevelId}".
  JsonDictionary<std::string, std::shared_ptr<Model2_LevelData>> JsongLevelData_Model_2_Dic;
  // Mode 2 pool levels, file order.
  std::vector<std::shared_ptr<Model2_LevelData>> JsongLevelAllDataList_Model2;
  JsonDictionary<int, ModelData> JsonModelDataDic;              // by ModelID, file order
  JsonDictionary<int, CollectItemData> JsonCollectItemDataDic;  // by CollectLevel
  JsonDictionary<int, DailyRewardData> JsonDailyRewardDataDic;  // by id (day 1 ... 7)
  JsonDictionary<int, DailyRewardData> JsonStartRewardDataDic;  // star chest, by id
  JsonDictionary<int, DailyRewardData> JsonLevelRewardDataDic;  // level chest, by id
  JsonDictionary<int, KuangData> JsongKuangDataDic;             // layer kinds by Id, file order

  // Loads every table in load order. Throws ContentError at the first bad table or record;
  // the containers filled so far stay as they are.
  void ReadJsonList();

  // Loaders: the parsed document of each table's text asset (ContentError when the asset is
  // missing or is not a JSON array).
  nlohmann::json LevelList() const;
  nlohmann::json LevelAllList() const;
  nlohmann::json LevelAllListModel2() const;
  nlohmann::json ModelList() const;
  nlohmann::json CollectItemList() const;
  nlohmann::json DailyRewardList() const;
  nlohmann::json LevelData_Model2_List() const;
  nlohmann::json Kuang_PreList() const;
  nlohmann::json StartRewardList() const;
  nlohmann::json LevelRewardList() const;

  // Readers: turn a parsed table into records, in file order. Throw ContentError at a bad record.
  void JsonLevelList(const nlohmann::json& table);
  void JsonLeveAlllList(const nlohmann::json& table);
  void JsonLeveAlllList_Model2(const nlohmann::json& table);
  void JsonModelList(const nlohmann::json& table);
  void JsonCollectItemList(const nlohmann::json& table);
  void JsonDailyRewardList(const nlohmann::json& table);
  void JsonLevelData_Model2_lList(const nlohmann::json& table);
  void JsonKuanglList(const nlohmann::json& table);
  void JsonStratRewardList(const nlohmann::json& table);
  void JsonLevelRewardList(const nlohmann::json& table);

  // Parses the text of table `table` into a document; ContentError when it is not a JSON array.
  static nlohmann::json ParseTable(std::string_view table, std::string_view text);
  // Loads and parses the text asset of `table` (ContentError when it is missing or malformed).
  static nlohmann::json LoadTable(std::string_view table);
  // Reads one table's document with the reader that belongs to `table` (a kTables path).
  void ReadTable(std::string_view table, const nlohmann::json& document);

  // Difficulty class ("easy", "normal", "hard") of the pool level for level number curLevel.
  // Draws once from engine::Random.
  static std::string DiffChoose(int curLevel);
  // DiffChoose with the draw r (0 ... 99) given.
  static std::string DiffChooseWithDraw(int curLevel, int r);

  // Marks the cells named by `array` ("0-6,14-20") in arraySeat and returns it.
  static std::array<int, kLayerPlanCells>& SetArraySeat(const std::string& array,
                                                        std::array<int, kLayerPlanCells>& arraySeat);
};
