// The template registry: indexing by id, one pool per indexed template, look-ups and their
// failures, on small templates made for the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/play2/EmojiTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/core/PoolManager.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/Emoji_Model_2.h"
#include "game/play2/KuangClass.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

// Each test starts with its own registry, and teardown destroys the pool manager, so instances
// parked by one test do not count in the next.
class PrefabSettingTest : public EngineTest {
 protected:
  // The id probes are installed here, ahead of the InitializeEmojiDictionary() call that each test
  // makes after filling the arrays.
  PrefabSettingTest() {
    setting_ = engine::GameObject::Create("Registry")->AddComponent<PrefabSetting>();
    content::UseModel2IdProbes(*setting_);
  }
  ~PrefabSettingTest() override {
    // The pools hang on the PoolManager's own game object, so destroying that object drops them.
    // The flush carries out the queued destroy while the base fixture's engine still exists.
    engine::Destroy(&PoolManager::Instance().gameObject());
    engine_.FlushDestroys();
  }

  // A registered template; `build` makes the instance's root.
  static const engine::Prefab* Template(const std::string& name, std::function<void(engine::GameObject&)> build) {
    // One name serves as the end of the path, the prefab's name and the root's name. Parked()
    // looks pools up by it as well, so templates within one test need different names.
    const std::string path = "Prefabs/Test/Registry/" + name;
    // `name` and `build` are captured by value because the builder runs whenever an instance is
    // made, after this call has returned.
    engine::Resources::Register(path, engine::Prefab(name, [name, build](engine::Transform* parent) {
                                  engine::GameObject* go = engine::GameObject::Create(name, parent);
                                  build(*go);
                                  return go;
                                }));
    return engine::Resources::LoadPrefab(path);
  }
  // An object template: its root carries an Emoji_Model_2 with `id`, the key it is expected under
  // in Model_2_emojiDictionary. The gold child starts switched off.
  static const engine::Prefab* Object(const std::string& name, int id) {
    return Template(name, [id](engine::GameObject& go) {
      engine::GameObject::Create(Emoji_Model_2::kBodyName, &go.transform());
      engine::GameObject::Create(Emoji_Model_2::kGoldName, &go.transform())->SetActive(false);
      go.AddComponent<Emoji_Model_2>()->emojiID = id;
    });
  }
  // A frame group template: its root carries a KuangClass whose id is the layer kind, the key for
  // Kuang_PreDictionary.
  static const engine::Prefab* Group(const std::string& name, int kind) {
    return Template(name, [kind](engine::GameObject& go) { go.AddComponent<KuangClass>()->id = kind; });
  }
  // Has neither component, so there is no id to index it by.
  static const engine::Prefab* Bare(const std::string& name) {
    return Template(name, [](engine::GameObject&) {});
  }

  // Idle instances in the pool of that name. A missing pool also gives 0, so 0 alone does not tell
  // "no pool" from "all handed out".
  static std::size_t Parked(const std::string& name) {
    const auto& pools = PoolManager::Instance().objectIdDict;
    const auto it = pools.find(name);
    return it == pools.end() ? 0 : it->second.size();
  }

  PrefabSetting* setting_ = nullptr;
};

// Of four entries in the object array two are indexed, and of two in the frame array one. Entries
// without the fitting component are passed over without failing the call, which still returns
// true.
TEST_F(PrefabSettingTest, IndexesByIdAndPoolsOnlyTemplatesCarryingTheirComponent) {
  setting_->Model_2_emojiObjects = {Object("Smile", 5), Bare("Rock"), Object("Frown", 9)};
  // A frame group in the object array is no object template: skipped, no pool.
  setting_->Model_2_emojiObjects.push_back(Group("StrayGroup", 2));
  setting_->Kuang_PreObjects = {Group("Kind3", 3), Object("StrayObject", 77)};

  ASSERT_TRUE(setting_->InitializeEmojiDictionary());
  EXPECT_EQ(setting_->Model_2_emojiDictionary.size(), 2u);
  EXPECT_EQ(setting_->Model_2_emojiDictionary.at(5)->name(), "Smile");
  EXPECT_EQ(setting_->Model_2_emojiDictionary.at(9)->name(), "Frown");
  ASSERT_EQ(setting_->Kuang_PreDictionary.size(), 1u);
  EXPECT_EQ(setting_->Kuang_PreDictionary.at(3)->name(), "Kind3");
  // Five instances are parked for each indexed template before anything is asked for; the count of
  // 4 further down relies on this.
  for (const char* pooled : {"Smile", "Frown", "Kind3"}) EXPECT_EQ(Parked(pooled), 5u) << pooled;
  for (const char* skipped : {"Rock", "StrayGroup", "StrayObject"}) EXPECT_EQ(Parked(skipped), 0u) << skipped;

  engine::GameObject* smile = setting_->GetEmojiModel2ByID(5);
  ASSERT_NE(smile, nullptr);
  EXPECT_TRUE(smile->activeSelf());
  EXPECT_EQ(smile->GetComponent<Emoji_Model_2>()->emojiID, 5);
  EXPECT_EQ(Parked("Smile"), 4u);  // handed out from the pool, not built anew
  engine::GameObject* group = setting_->GetKuangByID(3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetComponent<KuangClass>()->id, 3);
}

// Both dictionaries are filled first, so a null result comes from the id and not from a registry
// that was never initialized.
TEST_F(PrefabSettingTest, AnIdWithoutTemplateIsLoggedAndYieldsNothing) {
  setting_->Model_2_emojiObjects = {Object("Smile", 5)};
  setting_->Kuang_PreObjects = {Group("Kind3", 3)};
  ASSERT_TRUE(setting_->InitializeEmojiDictionary());
  // `id` repeats the number inside `lookUp`, since the expected log line is built from it; change
  // both together.
  struct Case {
    const char* what;
    std::function<engine::GameObject*()> lookUp;
    int id;
  };
  // Id 7 exists nowhere, while 3 and 5 do exist, but in another dictionary than the one asked. A
  // look-up that fell back to the wrong table would return an object here.
  const std::vector<Case> cases = {
      {"frame group", [this] { return setting_->GetKuangByID(7); }, 7},
      {"Mode 2 object", [this] { return setting_->GetEmojiModel2ByID(3); }, 3},  // a frame id is no object id
      {"Mode 1 object", [this] { return setting_->GetEmojiByID(5); }, 5},        // Mode 1 has no templates here
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a line logged by an earlier look-up cannot satisfy this
    // one.
    LogCapture log(spdlog::level::info);
    EXPECT_EQ(c.lookUp(), nullptr) << c.what;
    EXPECT_TRUE(log.Contains(fmt::format("Emoji with ID {} not found.", c.id))) << c.what;
  }
}

// The first 5 is stored, the second 5 clashes and the call returns false. Smile keeps its entry,
// and Frown, later in the same array, is never reached.
TEST_F(PrefabSettingTest, ADuplicateIdStopsIndexingThere) {
  setting_->Model_2_emojiObjects = {Object("Smile", 5), Object("SmileAgain", 5), Object("Frown", 9)};
  setting_->Kuang_PreObjects = {Group("Kind3", 3)};
  LogCapture log(spdlog::level::info);
  EXPECT_FALSE(setting_->InitializeEmojiDictionary());
  EXPECT_TRUE(log.Contains("share the id 5"));
  ASSERT_EQ(setting_->Model_2_emojiDictionary.size(), 1u);
  EXPECT_EQ(setting_->Model_2_emojiDictionary.at(5)->name(), "Smile");
  EXPECT_TRUE(setting_->Kuang_PreDictionary.empty());  // the arrays after the fault are not indexed
  EXPECT_EQ(Parked("Frown"), 0u);
}

}  // namespace
