#pragma once
#include <array>
#include <string>
#include <vector>

// Typed records of the content tables (assets/GameData/*.json). Plain data: the tables fill
// them, level analysis reads them. Fields a table does not fill keep these defaults.

// One level of Mode 1.
struct LevelData {
  int Id = 0;
  int LevelId = 0;
  std::string difficulty;
  int TarClassNum = 0;
  int TarNum = 0;
  int OtherClassNum = 0;
  int OtherNum = 0;
  std::vector<std::string> Shape;
  std::vector<std::string> Color;
  std::vector<std::string> Size;
  std::vector<std::string> Type;
  std::vector<std::string> TarModel;
  std::vector<std::string> OtherModel;
  int LightningItem = 0;
  int TimeItem = 0;
  int CollectItem = 0;
  int LevelTime = 0;
};

// One level of Mode 2.
struct Model2_LevelData {
  int Id = 0;
  int LevelId = 0;
  std::string difficulty;
  int TarClassNum = 0;
  int TarNum = 0;
  int OtherClassNum = 0;
  int OtherNum = 0;
  int Num = 0;
  int ClassNum = 0;
  std::vector<std::string> Shape;
  std::vector<std::string> Color;
  std::vector<std::string> Size;
  std::vector<std::string> Type;
  std::vector<std::string> TarModel;
  std::vector<std::string> OtherModel;
  std::vector<std::string> TarID;
  int LightningItem = 0;
  int TimeItem = 0;
  int CollectItem = 0;
  int LevelTime = 0;
  int weight1 = 0;
  int weight2 = 0;
  int weight3 = 0;
  int weight4 = 0;
  int weight5 = 0;
  int weight6 = 0;
  int weight7 = 0;
  int weight8 = 0;
  int weight9 = 0;
  int weight10 = 0;
  int weight11 = 0;
  int weight12 = 0;
  int weight13 = 0;
  int weight14 = 0;
};

// Number of layer kinds a Mode 2 level weighs (weight1 ... weight14).
inline constexpr int kLayerKindCount = 14;

// The weight of layer kind 1 ... 14 of a Mode 2 level; 0 for any other kind.
int LayerWeight(const Model2_LevelData& level, int kind);
// Mutable access to the same field; throws std::out_of_range for a kind outside 1 ... 14.
int& LayerWeightRef(Model2_LevelData& level, int kind);

// One object model: a kind of pickable object.
struct ModelData {
  int idcout = 0;
  int ModelID = 0;
  std::string Memo;
  int Shape = 0;
  int Color = 0;
  int Size = 0;
  int Type = 0;
  float Unitsize = 0.0f;
  int UnlockLevel = 0;
};

// Cells of the 7 x 7 layer plan of Mode 2.
inline constexpr int kLayerPlanCells = 49;

// One layer kind of Mode 2 (the definition of a frame group).
struct KuangData {
  int Id = 0;
  int Type = 0;
  int Type_id = 0;
  std::string array;
  std::array<int, kLayerPlanCells> arraySeat{};
};

// One collection level.
struct CollectItemData {
  int id = 0;
  int CollectLevel = 0;
  int itemNum = 0;
  int reward = 0;
  int rewardNum = 0;
};

// One reward row (daily reward, star chest, level chest).
struct DailyRewardData {
  int id = 0;
  int reward = 0;
  int rewardNum = 0;
  int coin = 0;
};
