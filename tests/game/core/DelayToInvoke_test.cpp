/*
 * Checks that a delayed callback, run as a coroutine of a component, fires once after its delay in
 * scaled game time and is dropped when the owner stops its coroutines.
 */
#include "engine/core/Time.h"
#include "game/core/DelayToInvoke.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Owner : public Component {};
using Delays = EngineTest;
}  // namespace

TEST_F(Delays, RunsOnceAfterItsDelayInGameTime) {
  Owner* o = GameObject::Create("o")->AddComponent<Owner>();
  int runs = 0;
  o->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&] { ++runs; }, 2.5f));
  Advance(2.4);
  EXPECT_EQ(runs, 0);
  Time::SetTimeScale(0);
  Advance(5.0);
  EXPECT_EQ(runs, 0) << "a paused game holds the delay";
  Time::SetTimeScale(1);
  // The 2.4 s before the pause still count and the 5 s at scale 0 add nothing, so 0.2 s more
  // passes 2.5.
  Advance(0.2);
  EXPECT_EQ(runs, 1);
  Advance(5.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(Delays, OwnerEndingItsWorkCancelsIt) {
  Owner* o = GameObject::Create("o")->AddComponent<Owner>();
  int runs = 0;
  o->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&] { ++runs; }, 1.0f));
  o->StartCoroutine(DelayToInvoke::DelayToInvokeDo([&] { ++runs; }, 15.0f));
  Advance(0.5);
  o->StopAllCoroutines();
  Advance(20.0);
  EXPECT_EQ(runs, 0);
}
