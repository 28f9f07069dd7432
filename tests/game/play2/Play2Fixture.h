/*
 * Builds a small scene around the stacked-frame level code, so that a test can make levels without
 * the whole game. Construction only prepares an empty settings folder; the scene exists from Boot
 * on, and Build then makes a level in it. The controller and the spawner share one JsonList, which
 * the fixture owns and they reach by raw pointer, so the scene has to go before that list is
 * replaced. Restart relies on this order: it tears the scene down, reopens the same folder and
 * builds everything again.
 */
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/play2/KuangTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/TextAsset.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/PrefabSetting.h"
#include "game/data/SaveData.h"
#include "game/play/CreateEmoji.h"
#include "game/play/GamePlayController.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangClass.h"
#include "support/EngineFixture.h"
#include "tests/game/play/LevelAnalysisFixture.h"  // LogCapture

// A stacked-frame level without the rest of the game scene: tables, the level controller, the
// spawner, the template registry with the real frame groups and plain test objects (one per
// model, able to turn gold), stored settings in a fresh folder that a restart closes and opens.
class Play2Test : public EngineTest {
 protected:
  // Fixture reads the test's own model list and the frame table alone, so levels come from
  // AddLevel; Shipped reads the tables through ReadJsonList.
  enum class Tables { Fixture, Shipped };

  Play2Test() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep test processes running side by side out of
    // each other's settings.
    dir_ = std::filesystem::temp_directory_path() /
           fmt::format("kelvora-play2-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
    // A process id can be reused, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    EXPECT_TRUE(engine::Prefs::Open(dir_));
    SaveData::SetInstance(nullptr);
    engine::SetAssetsDir(content::AssetsDir());
  }
  ~Play2Test() override {
    // The scene is torn down while the settings are still open.
    StopScene();
    engine::Prefs::Close();
    SaveData::SetInstance(nullptr);
    engine::SetAssetsDir("");
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void Boot(Tables tables = Tables::Fixture) {
    // Remembered so that Restart comes up with the same choice of tables.
    tables_ = tables;
    StartScene();
  }

  // A new run of the game: the scene and the pools go, stored settings close and open again,
  // the tables are read afresh, and the random source is seeded anew.
  void Restart(std::uint64_t seed) {
    StopScene();
    engine::Prefs::Close();
    // The folder is not cleared, so what was stored before the restart can be read after it.
    EXPECT_TRUE(engine::Prefs::Open(dir_));
    SaveData::SetInstance(nullptr);
    // Seeded before the scene is built, so random draws made during the build already follow the
    // new seed.
    engine::Random::Seed(seed);
    StartScene();
  }

  // A designed level written for the test: weights as (layer kind, weight).
  Model2_LevelData& AddLevel(int level, int num, int classNum, const std::vector<std::pair<int, int>>& weights,
                             const std::string& tarID = "", const std::string& type = "1") {
    // Needs Boot first, and a record already under this level's key is replaced. Level 12, for
    // example, gets Id 1012. StartScene makes a new list, so levels added here are gone after a
    // Restart and the returned reference must not be used past it.
    auto record = std::make_shared<Model2_LevelData>();
    record->Id = 1000 + level;
    record->LevelId = level;
    record->Num = num;
    record->ClassNum = classNum;
    record->Shape = {"0"};
    record->Color = {"0"};
    record->Size = {"0"};
    record->Type = json_conventions::SplitListAt(type, ';');
    record->TarID = json_conventions::SplitListAt(tarID, ';');
    record->LevelTime = 120;
    for (const auto& [kind, weight] : weights) LayerWeightRef(*record, kind) = weight;
    auto& slot = list_->JsongLevelData_Model_2_Dic[JsonList::Model2LevelKey(level)];
    slot = record;
    return *slot;
  }

  // One level start: reset, then the whole build.
  void Build(int level) {
    SaveData::Instance().CurLevelID = level;
    gpc_->InitDataList();
    creator_->CreateKuang();
  }

  // The board is cleared the way the level-end screens do it.
  void ClearBoard() {
    EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, nullptr);
    // Carries out pending destroys now, so that a test can count what is left right after the
    // call.
    engine_.FlushDestroys();
  }

  int Units() const {
    return static_cast<int>(gpc_->Kuang_Gird_1_Unit.size() + gpc_->Kuang_Gird_15_Unit.size() +
                            gpc_->Kuang_Gird_2_Unit.size());
  }
  int Objects() const { return static_cast<int>(creator_->ObjCreateIndex_Model2.size()); }
  static int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }
  // An id that is not in the model table makes at() throw.
  const ModelData& Model(int id) const { return list_->JsonModelDataDic.at(id); }

  static std::string FixtureText(const std::string& file) {
    std::ifstream in(std::string(KELVORA_TEST_FIXTURES) + "/play2/" + file);
    // A missing file fails the test but does not stop it; the function then returns empty text.
    EXPECT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The scene owns these four; they are null before Boot and again after StopScene.
  GamePlayController* gpc_ = nullptr;
  CreateEmoji* creator_ = nullptr;
  PrefabSetting* prefabs_ = nullptr;
  engine::Transform* place_ = nullptr;
  std::unique_ptr<JsonList> list_;

 private:
  static std::string EmojiTemplatePath(int id) { return fmt::format("Prefabs/Test/Emoji2_{}", id); }

  // A plain object of one kind: a body, a coat that can turn gold.
  static engine::GameObject* BuildEmoji(engine::Transform* parent, int id) {
    engine::GameObject* go = engine::GameObject::Create(fmt::format("Emoji2_{}", id), parent);
    go->SetTag("Emoji");
    auto* emoji = go->AddComponent<Emoji_Model_2>();
    emoji->emojiID = id;
    engine::Material gold;
    gold.color = {1.0f, 0.8f, 0.2f, 1.0f};
    emoji->GoldMaterial = gold;
    engine::GameObject::Create(Emoji_Model_2::kBodyName, &go->transform());
    engine::GameObject* coat = engine::GameObject::Create(Emoji_Model_2::kGoldName, &go->transform());
    coat->AddComponent<engine::MeshRenderer>();
    // The coat starts hidden, so a new object looks plain.
    coat->SetActive(false);
    return go;
  }

  void StartScene() {
    // The old list is freed here, which is why no earlier scene may still be alive at this point.
    list_ = std::make_unique<JsonList>();
    if (tables_ == Tables::Shipped) {
      list_->ReadJsonList();
    } else {
      list_->ReadTable(JsonList::kModelList,
                       JsonList::ParseTable(JsonList::kModelList, FixtureText("modelList.json")));
      list_->ReadTable(JsonList::kKuangListPre, JsonList::LoadTable(JsonList::kKuangListPre));
    }
    root_ = engine::GameObject::Create("Play2Scene");
    place_ = &engine::GameObject::Create("Model_2_CreatePlace", &root_->transform())->transform();
    prefabs_ = root_->AddComponent<PrefabSetting>();
    prefabs_->Kuang_PreObjects = content::RegisterKuangTemplates();
    for (const auto& [id, model] : list_->JsonModelDataDic) {
      const std::string path = EmojiTemplatePath(id);
      // A plain copy, because C++17 does not let a lambda capture a structured binding. It is
      // captured by value, since the prefab's builder can run after this loop has ended.
      const int kind = id;
      engine::Resources::Register(path, engine::Prefab(fmt::format("Emoji2_{}", id), [kind](engine::Transform* p) {
                                    return BuildEmoji(p, kind);
                                  }));
      // Registered first, then loaded by the same path: model 7 goes through
      // Prefabs/Test/Emoji2_7.
      prefabs_->Model_2_emojiObjects.push_back(engine::Resources::LoadPrefab(path));
    }
    // Runs after the loop, once every model's prefab is in the list.
    EXPECT_TRUE(prefabs_->InitializeEmojiDictionary());
    gpc_ = root_->AddComponent<GamePlayController>();
    gpc_->UseJsonList(list_.get());
    creator_ = root_->AddComponent<CreateEmoji>();
    creator_->Model_2_CreatePlace = place_;
    creator_->Use(gpc_, list_.get(), prefabs_);
  }

  void StopScene() {
    // Without a scene there is nothing to do, so the destructor can call this for a test that
    // never booted.
    if (!root_) return;
    engine::Destroy(root_);
    // The pool manager is destroyed separately from root_, so that pooled objects do not carry
    // over into the next scene.
    engine::Destroy(&PoolManager::Instance().gameObject());
    // Flushed before returning, so the old components are gone by the time StartScene replaces the
    // list they point to.
    engine_.FlushDestroys();
    root_ = nullptr;
    gpc_ = nullptr;
    creator_ = nullptr;
    prefabs_ = nullptr;
    place_ = nullptr;
  }

  std::filesystem::path dir_;
  Tables tables_ = Tables::Fixture;
  engine::GameObject* root_ = nullptr;
};
