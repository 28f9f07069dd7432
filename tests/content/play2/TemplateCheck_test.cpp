// The content check's template part: the shipped templates serve the shipped tables, and a
// registry that lacks a template, or holds a frame group unlike its layer kind, is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/play2/EmojiTemplates.h"
#include "content/play2/TemplateCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/TextAsset.h"
#include "game/core/PoolManager.h"
#include "game/data/JsonList.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/KuangAtt.h"
#include "game/play2/KuangClass.h"
#include "support/EngineFixture.h"

namespace {

class TemplateCheckTest : public EngineTest {
 protected:
  // The assets folder comes first because ReadJsonList reads from it. The registry is filled
  // without pictures, as these tests only look at which templates exist and how their frames are
  // built.
  TemplateCheckTest() {
    engine::SetAssetsDir(content::AssetsDir());
    tables_.ReadJsonList();
    setting_ = engine::GameObject::Create("Registry")->AddComponent<PrefabSetting>();
    content::Model2TemplateOptions options;
    options.pictures = false;
    content::FillPrefabSetting(*setting_, options);
  }
  ~TemplateCheckTest() override {
    // The pool is destroyed and flushed while engine_ is still alive, because the base class is
    // torn down only after this body; no pooled object then reaches the next test.
    engine::Destroy(&PoolManager::Instance().gameObject());
    engine_.FlushDestroys();
    engine::SetAssetsDir("");
  }

  std::vector<std::string> Check() {
    // Runs after a test has edited the arrays, so the dictionary reflects what was dropped or
    // added.
    EXPECT_TRUE(setting_->InitializeEmojiDictionary());
    return CheckTemplates(tables_, *setting_);
  }

  // Drops the template whose name is `name` from an array.
  static void Drop(std::vector<const engine::Prefab*>& array, const std::string& name) {
    // Null entries are passed over, and every prefab of that name goes, not just the first.
    std::erase_if(array, [&](const engine::Prefab* p) { return p && p->name() == name; });
  }

  static bool Names(const std::vector<std::string>& problems, const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  }

  JsonList tables_;
  PrefabSetting* setting_ = nullptr;
};

TEST_F(TemplateCheckTest, TheShippedTemplatesServeTheShippedTables) {
  const auto problems = Check();
  // The message is only evaluated when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(TemplateCheckTest, AMissingObjectOrFrameGroupTemplateIsNamed) {
  // Taken from the table, so the test does not depend on a particular model id being shipped.
  const int model = tables_.JsonModelDataDic.begin()->first;
  Drop(setting_->Model_2_emojiObjects, "Emoji_Model_2_" + std::to_string(model));
  Drop(setting_->Kuang_PreObjects, "Kuang_7");
  Drop(setting_->Kuang_PreObjects, "Kuang_2");
  const auto problems = Check();
  // Three drops, three lines: each gap is reported once and nothing else is.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_TRUE(
      Names(problems, "no Mode 2 object template for model " + std::to_string(model) + " (asked for by modelList)"));
  EXPECT_TRUE(Names(problems, "no frame-group template for layer kind 7"));
  EXPECT_TRUE(Names(problems, "no frame-group template for layer kind 2"));
}

TEST_F(TemplateCheckTest, AFrameGroupUnlikeItsLayerKindIsNamed) {
  // Layer kind 6 is "16-17,24-25,31-32" holding four units; this one has a single frame of one.
  const std::string path = "Prefabs/Test/TemplateCheck/Kuang_6";
  engine::Resources::Register(path, engine::Prefab("Kuang_6_short", [](engine::Transform* parent) {
                                engine::GameObject* group = engine::GameObject::Create("Kuang_6_short", parent);
                                // The id ties the group to layer kind 6; its name differs from
                                // that of the shipped template.
                                group->AddComponent<KuangClass>()->id = 6;
                                auto* frame =
                                    engine::GameObject::Create("Frame", &group->transform())->AddComponent<KuangAtt>();
                                // Only the first of the kind's three seats, with one unit size
                                // below, so both the seats and the unit count are wrong.
                                frame->Seat = "16-17";
                                frame->UnitSize = {2.0f};
                                return group;
                              }));
  // The shipped template has to go first, or two groups would claim kind 6.
  Drop(setting_->Kuang_PreObjects, "Kuang_6");
  setting_->Kuang_PreObjects.push_back(engine::Resources::LoadPrefab(path));
  const auto problems = Check();
  // One faulty group gives two lines, because seats and units are compared separately.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_TRUE(Names(problems, "layer kind 6: its frames sit on 16-17, its array is 16-17,24-25,31-32"));
  EXPECT_TRUE(Names(problems, "layer kind 6: its frames hold 1 units, the kind takes 4"));
}

}  // namespace
