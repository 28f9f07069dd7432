#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "engine/prefs/Prefs.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/SaveData.h"
#include "game/play/GamePlayController.h"
#include "headless/DesignedLevel.h"
#include "support/EngineFixture.h"

// The Mode 2 level analysis on its own: the fixture's model table, the shipped layer kinds, the
// level controller and stored settings in a fresh folder; no scene, no frames (the analysis only
// counts the units, which a test sets up as stand-ins). Played levels go through GameHarness.
class Play2Test : public EngineTest {
 protected:
  Play2Test() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           fmt::format("kelvora-play2-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    EXPECT_TRUE(engine::Prefs::Open(dir_));
    SaveData::SetInstance(nullptr);
    engine::SetAssetsDir(content::AssetsDir());
  }
  ~Play2Test() override {
    if (root_) {
      engine::Destroy(root_);
      engine_.FlushDestroys();
    }
    engine::Prefs::Close();
    SaveData::SetInstance(nullptr);
    engine::SetAssetsDir("");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Boot() {
    list_ = std::make_unique<JsonList>();
    list_->ReadTable(JsonList::kModelList,
                     JsonList::ParseTable(JsonList::kModelList, FixtureText("play2/modelList.json")));
    list_->ReadTable(JsonList::kKuangListPre, JsonList::LoadTable(JsonList::kKuangListPre));
    root_ = engine::GameObject::Create("Play2Analysis");
    gpc_ = root_->AddComponent<GamePlayController>();
    gpc_->UseJsonList(list_.get());
  }

  // A designed level written for the test: weights as (layer kind, weight).
  Model2_LevelData& AddLevel(int level, int num, int classNum, const std::vector<std::pair<int, int>>& weights,
                             const std::string& tarID = "", const std::string& type = "1") {
    Model2_LevelData& record = PutModel2Level(*list_, 1000 + level, level, num, classNum, 120);
    record.Type = json_conventions::SplitListAt(type, ';');
    record.TarID = json_conventions::SplitListAt(tarID, ';');
    for (const auto& [kind, weight] : weights) LayerWeightRef(record, kind) = weight;
    return record;
  }

  static int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }
  const ModelData& Model(int id) const { return list_->JsonModelDataDic.at(id); }

  GamePlayController* gpc_ = nullptr;
  std::unique_ptr<JsonList> list_;

 private:
  std::filesystem::path dir_;
  engine::GameObject* root_ = nullptr;
};
