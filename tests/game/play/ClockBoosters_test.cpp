// The clock and freeze boosters shared by both modes, under each mode's rule for a clock booster
// taken while a freeze holds (or has held) the countdown.
#include "game/play/ClockBoosters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/play/GameManager.h"
#include "support/EngineFixture.h"
#include "tests/game/play/RecordingHud.h"

namespace {

// The HUD getter given to ClockBoosters is a lambda that captures nothing, so it reaches the
// running fixture's HUD through this pointer, set in the constructor and cleared in the
// destructor.
RecordingHud* theHud = nullptr;

class ClockBoostersTest : public EngineTest {
 protected:
  ClockBoostersTest() {
    theHud = &hud_;
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    // Kept inactive until both components are attached, so neither is activated before the other
    // exists.
    go->SetActive(false);
    go->AddComponent<GameManager>();
    owner_ = go->AddComponent<Owner>();
    go->SetActive(true);
    hud_.InitializeTimer(50);
    hud_.starts.clear();
  }
  ~ClockBoostersTest() override { theHud = nullptr; }
  std::unique_ptr<ClockBoosters> Boosters(ClockBoosters::UnderFreeze rule) {
    return std::make_unique<ClockBoosters>(
        *owner_, []() -> LevelHud* { return theHud; }, rule);
  }

  struct Owner : engine::Component {};
  RecordingHud hud_;
  Owner* owner_ = nullptr;
};

TEST_F(ClockBoostersTest, AClockUnderAFreezeWaitsForItsEndAndLaterClocksFollowTheRule) {
  using Rule = ClockBoosters::UnderFreeze;
  struct Case {
    Rule rule;
    std::vector<int> startsAfterALaterClock;
  };
  for (const Case& c : {Case{Rule::RestartAtFreezeEnd, {60, 70}}, Case{Rule::LeaveForTheScene, {60}}}) {
    hud_.InitializeTimer(50);
    hud_.starts.clear();
    const auto boosters = Boosters(c.rule);
    boosters->Freeze(nullptr);
    Advance(5.0);
    boosters->Clock();
    // The ten seconds are added at once (50 + 10), though the restart still waits for the freeze.
    EXPECT_EQ(hud_.seconds, 60);
    Advance(2.0);
    EXPECT_TRUE(hud_.starts.empty()) << "the freeze holds the countdown";
    EXPECT_TRUE(boosters->FreezeRunning());
    // 5.0 + 2.0 + 8.1 = 15.1 seconds since the freeze began, just past its end.
    Advance(8.1);
    EXPECT_FALSE(boosters->FreezeRunning());
    EXPECT_EQ(hud_.starts, std::vector<int>{60}) << "the freeze's end restarts it with the new total";

    boosters->Clock();
    Advance(1.1);
    EXPECT_EQ(hud_.seconds, 70);
    // This clock came after the freeze ended: RestartAtFreezeEnd records a second start at 70,
    // while LeaveForTheScene raises the total but leaves only the start at 60.
    EXPECT_EQ(hud_.starts, c.startsAfterALaterClock);
    boosters->LevelOver(nullptr);
  }
}

}  // namespace
