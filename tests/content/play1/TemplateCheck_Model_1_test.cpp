// The content check's heap part: the shipped Mode 1 templates serve the shipped tables, and a
// missing template, a template the heap cannot use, or too few tutorial spots are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/play1/EmojiTemplates_Model_1.h"
#include "content/play1/TemplateCheck_Model_1.h"
#include "content/scenes/Mode1Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/TextAsset.h"
#include "engine/physics/RigidBody.h"
#include "game/core/PoolManager.h"
#include "game/data/JsonList.h"
#include "game/play/PrefabSetting.h"
#include "support/EngineFixture.h"

namespace {

// Starts each test with the shipped tables and templates in place. A test then spoils tables_ or
// setting_ as it needs and calls Check() last.
class Model1TemplateCheck : public EngineTest {
 protected:
  Model1TemplateCheck() {
    // The folder has to be set before ReadJsonList, which reads the tables from it.
    engine::SetAssetsDir(content::AssetsDir());
    tables_.ReadJsonList();
    setting_ = engine::GameObject::Create("Registry")->AddComponent<PrefabSetting>();
    content::FillModel1Templates(*setting_, {false});
  }
  ~Model1TemplateCheck() override {
    // Destroy is deferred, so FlushDestroys has to follow while engine_ still exists; otherwise
    // the pool would outlive the test that filled it.
    engine::Destroy(&PoolManager::Instance().gameObject());
    engine_.FlushDestroys();
    engine::SetAssetsDir("");
  }
  std::vector<std::string> Check() {
    // The dictionary is built here from the template arrays, so a change to emojiObjects must come
    // before Check() to have an effect.
    EXPECT_TRUE(setting_->InitializeEmojiDictionary());
    return CheckModel1Templates(tables_, *setting_);
  }
  bool Names(const std::vector<std::string>& lines, const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  JsonList tables_;
  PrefabSetting* setting_ = nullptr;
};

}  // namespace

TEST_F(Model1TemplateCheck, TheShippedTemplatesServeEveryKindIncludingTheItems) {
  EXPECT_EQ(Check(), std::vector<std::string>{});
  for (int id : {1001, 2001, 2002, 2003}) EXPECT_TRUE(setting_->emojiDictionary.count(id)) << id;
}

TEST_F(Model1TemplateCheck, AMissingTemplateAKinematicOneAndTooFewTutorialSpotsAreNamed) {
  const engine::Prefab* mushroom = engine::Resources::LoadPrefab(content::Model1TemplatePath(1));
  // Erasing by pointer relies on LoadPrefab returning the same prefab that the constructor put
  // into the array.
  std::erase(setting_->emojiObjects, mushroom);
  const std::string path = content::Model1TemplatePath(2);
  const engine::Prefab* original = engine::Resources::LoadPrefab(path);
  // Builds the shipped template and then makes its body kinematic, so the copy differs from the
  // original in that one point.
  engine::Resources::Register("Prefabs/Model_1/Kinematic", engine::Prefab("Emoji_2", [original](engine::Transform* p) {
                                engine::GameObject* go = original->Build(p);
                                go->GetComponent<engine::RigidBody>()->SetKinematic(true);
                                return go;
                              }));
  // Swapped in place, so model 2 still has a template and only its body can be at fault.
  std::replace(setting_->emojiObjects.begin(), setting_->emojiObjects.end(), original,
               engine::Resources::LoadPrefab("Prefabs/Model_1/Kinematic"));
  // A reference, so the new target count lands in the table that Check() reads.
  LevelData& first = *tables_.JsongLevelDataDic[JsonList::LevelKey(1)];
  first.TarNum = content::Mode1Scene::kTutorialSpots + 3;
  const auto lines = Check();
  // The space after the 1 keeps the text from matching model 10 or 1001.
  EXPECT_TRUE(Names(lines, "no Mode 1 object template for model 1 "));
  EXPECT_TRUE(Names(lines, "template of model 2 has no dynamic body"));
  EXPECT_TRUE(Names(lines, "tutorial spots"));
}
