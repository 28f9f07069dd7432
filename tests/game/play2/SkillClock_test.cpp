// The clock and freeze boosters on their own: the level's rules against a HUD that only records
// what it is asked, so no panel, canvas or level build takes part.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/play/GameManager.h"
#include "game/play2/SkillHandler_Model_2.h"
#include "support/EngineFixture.h"
#include "tests/game/play/RecordingHud.h"

namespace {

class SkillClockTest : public EngineTest {
 protected:
  SkillClockTest() {
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    gm_ = go->AddComponent<GameManager>();
    skills_ = go->AddComponent<SkillHandler_Model_2>();
    gm_->gameSceneUI_Model_2 = &hud_;
    gm_->skillHandler_Model_2 = skills_;
    go->SetActive(true);
    hud_.InitializeTimer(50);
    hud_.starts.clear();
  }
  static void Post(Skill_Model_2 skill) { EventManager<Skill_Model_2>::PostNotification(skill, nullptr); }

  RecordingHud hud_;
  GameManager* gm_ = nullptr;
  SkillHandler_Model_2* skills_ = nullptr;
};

TEST_F(SkillClockTest, TheClockAddsTenSecondsCountsUpAndRestartsAfterASecond) {
  Post(Skill_Model_2::Skill_Clock_Model_2);
  EXPECT_EQ(hud_.seconds, 60);
  EXPECT_FALSE(hud_.running);  // still while it counts up
  Advance(0.5);
  EXPECT_TRUE(hud_.starts.empty());
  Advance(0.6);
  EXPECT_EQ(hud_.starts, std::vector<int>{60});
  ASSERT_FALSE(hud_.shown.empty());
  EXPECT_EQ(hud_.shown.back(), 60);
  for (std::size_t i = 1; i < hud_.shown.size(); ++i) EXPECT_LE(hud_.shown[i - 1], hud_.shown[i]);

  // A decided level keeps its clock still: the added time shows, nothing restarts it.
  hud_.starts.clear();
  ASSERT_TRUE(gm_->DecideLevel());
  Post(Skill_Model_2::Skill_Clock_Model_2);
  Advance(2.0);
  EXPECT_EQ(hud_.seconds, 70);
  EXPECT_TRUE(hud_.starts.empty());
}

TEST_F(SkillClockTest, TheFreezeHoldsTheClockForFifteenSecondsAndEmptiesItsBar) {
  Post(Skill_Model_2::Skill_Cold_Model_2);
  EXPECT_FALSE(hud_.running);
  EXPECT_TRUE(skills_->FreezeRunning());
  EXPECT_FLOAT_EQ(hud_.freezeBar, 1.0f);
  Advance(7.5);
  EXPECT_NEAR(hud_.freezeBar, 8.0f / 15.0f, 1e-6f);
  EXPECT_TRUE(hud_.starts.empty());
  Advance(7.6);
  EXPECT_FALSE(skills_->FreezeRunning());
  EXPECT_FLOAT_EQ(hud_.freezeBar, 0.0f);
  EXPECT_EQ(hud_.starts, std::vector<int>{50});

  // Once a freeze has run, the clock booster adds its time and leaves the countdown alone.
  hud_.starts.clear();
  Post(Skill_Model_2::Skill_Clock_Model_2);
  Advance(2.0);
  EXPECT_EQ(hud_.seconds, 60);
  EXPECT_TRUE(hud_.running);
  EXPECT_TRUE(hud_.starts.empty());
}

TEST_F(SkillClockTest, TheLevelEndStopsAFreezeBeforeItRestartsTheClock) {
  Post(Skill_Model_2::Skill_Cold_Model_2);
  Advance(3.0);
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, nullptr, 0);
  EXPECT_FALSE(skills_->FreezeRunning());
  Advance(20.0);
  EXPECT_TRUE(hud_.starts.empty());
}

}  // namespace
