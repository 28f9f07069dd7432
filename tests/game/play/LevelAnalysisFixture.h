#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/play/GamePlayController.h"
#include "support/EngineFixture.h"

// Which fixture file stands in for each table the analysis reads.
struct AnalysisTables {
  std::string models = "modelList.json";
  std::string levels = "levelList.json";
  std::string pool = "levelAll.json";  // empty: no pool at all
  std::string levels2 = "Model_2levelList.json";
  std::string pool2 = "Model_2levelAll.json";
};

// A game-scene controller over fixture tables, with stored settings in a fresh folder that a
// restart closes and opens again.
class LevelAnalysisTest : public EngineTest {
 protected:
  LevelAnalysisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvora-analysis-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    EXPECT_TRUE(engine::Prefs::Open(dir_));
    SaveData::SetInstance(nullptr);
  }
  ~LevelAnalysisTest() override {
    StopController();
    engine::Prefs::Close();
    SaveData::SetInstance(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Loads the tables and makes the controller (call once per test, after choosing tables).
  void Boot(const AnalysisTables& tables = {}) {
    tables_ = tables;
    StartController();
  }

  // A new run: the scene goes, stored settings are closed and reopened, the tables are read again.
  void Restart(std::uint64_t seed) {
    StopController();
    engine::Prefs::Close();
    EXPECT_TRUE(engine::Prefs::Open(dir_));
    engine::Random::Seed(seed);
    StartController();
  }

  // One level start: reset, then analysis of level `level`.
  GamePlayController& Play(int level) {
    SaveData::Instance().CurLevelID = level;
    gpc_->InitDataList();
    EXPECT_TRUE(gpc_->AnalyseCurLevel()) << "level " << level;
    return *gpc_;
  }

  void LevelAllAnaly(int level) {
    SaveData::Instance().CurLevelID = level;
    gpc_->LevelAllAnaly();
  }

  std::shared_ptr<LevelData> Level(int level) const {
    const auto* found = list_->JsongLevelDataDic.Find(JsonList::LevelKey(level));
    return found ? *found : nullptr;
  }
  std::shared_ptr<Model2_LevelData> Level2(int level) const {
    const auto* found = list_->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(level));
    return found ? *found : nullptr;
  }
  std::shared_ptr<LevelData> PoolEntry(int id) const {
    for (const auto& r : list_->JsongLevelAllDataList)
      if (r->Id == id) return r;
    return nullptr;
  }
  const ModelData& Model(int id) const { return list_->JsonModelDataDic.at(id); }

  static std::string Fixture(const std::string& file) { return FixtureText("analysis/" + file); }

  GamePlayController* gpc_ = nullptr;
  std::unique_ptr<JsonList> list_;

 private:
  void Read(const char* table, const std::string& file) {
    if (file.empty()) return;
    list_->ReadTable(table, JsonList::ParseTable(table, Fixture(file)));
  }
  void StartController() {
    list_ = std::make_unique<JsonList>();
    Read(JsonList::kLevelList, tables_.levels);
    Read(JsonList::kLevelAll, tables_.pool);
    Read(JsonList::kModel2LevelAll, tables_.pool2);
    Read(JsonList::kModelList, tables_.models);
    Read(JsonList::kModel2LevelList, tables_.levels2);
    object_ = engine::GameObject::Create("GamePlayController");
    gpc_ = object_->AddComponent<GamePlayController>();
    gpc_->UseJsonList(list_.get());
  }
  void StopController() {
    if (!object_) return;
    engine::Destroy(object_);
    engine_.FlushDestroys();
    object_ = nullptr;
    gpc_ = nullptr;
  }

  std::filesystem::path dir_;
  AnalysisTables tables_;
  engine::GameObject* object_ = nullptr;
};

// Concatenation, for comparing idList with SortidList followed by OtheridList.
inline std::vector<int> Joined(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
