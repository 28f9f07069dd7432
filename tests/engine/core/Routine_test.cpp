/*
 * Runs coroutines on a component and steps engine time to see when they resume. Count and the
 * Inner and Outer pair report progress through pointers to a test's locals, so each test reads
 * plain numbers after advancing. The cases cover scaled and real waits, nesting, cancellation
 * through the owner, and how frame time is limited and scaled.
 */
#include <vector>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

// Waits before it counts, so the first increment comes after a full interval. It never returns and
// ends only by being cancelled.
Routine Count(int* counter, double seconds, bool real = false) {
  for (;;) {
    if (real)
      co_await WaitRealSeconds{seconds};
    else
      co_await WaitSeconds{seconds};
    ++*counter;
  }
}

Routine Inner(std::vector<int>* log) {
  log->push_back(1);
  co_await WaitSeconds{0.5};
  log->push_back(2);
}

// Awaiting Inner holds this routine until Inner has ended. Then 3 is logged in the same frame as
// Inner's 2, while 4 needs one more frame.
Routine Outer(std::vector<int>* log) {
  log->push_back(0);
  co_await Inner(log);
  log->push_back(3);
  co_await NextFrame{};
  log->push_back(4);
}

}  // namespace

using Routines = EngineTest;

TEST_F(Routines, ScaledWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int scaled = 0, real = 0;
  h->StartCoroutine(Count(&scaled, 1.0));
  h->StartCoroutine(Count(&real, 1.0, true));
  Advance(2.0);
  EXPECT_EQ(scaled, 2);
  EXPECT_EQ(real, 2);
  Time::SetTimeScale(0);
  Advance(3.0);
  EXPECT_EQ(scaled, 2);
  // Real time ran on for 3 seconds while the scale was zero, so 2 becomes 5.
  EXPECT_EQ(real, 5);
  Time::SetTimeScale(1);
  Advance(1.0);
  EXPECT_EQ(scaled, 3);
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> log;
  h->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1})) << "the first part runs at once";
  Advance(0.5);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
  Frame();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
  // Finished routines leave the scheduler by themselves.
  EXPECT_EQ(engine_.routines().count(), 0u);
}

// Each way of ending the owner's work cancels its routines before they fire.
TEST_F(Routines, CancelledWithTheirOwner) {
  struct Case {
    const char* name;
    // True when the host is gone afterwards, so the re-enabling step must not touch it.
    bool destroys;
    void (*end)(Host*);
  };
  const Case cases[] = {
      {"StopAllCoroutines", false, [](Host* h) { h->StopAllCoroutines(); }},
      {"disable component", false, [](Host* h) { h->SetEnabled(false); }},
      {"deactivate object", false, [](Host* h) { h->gameObject().SetActive(false); }},
      {"deactivate parent", false, [](Host* h) { h->transform().parent()->gameObject().SetActive(false); }},
      {"destroy object", true, [](Host* h) { Destroy(&h->gameObject()); }},
      {"destroy component", true, [](Host* h) { Destroy(h); }},
  };
  for (const Case& c : cases) {
    GameObject* parent = GameObject::Create("parent");
    Host* h = GameObject::Create("h", &parent->transform())->AddComponent<Host>();
    int fired = 0;
    h->StartCoroutine(Count(&fired, 1.0));
    // Stops halfway through the one-second wait, so the routine is pending when its owner's work
    // ends.
    Advance(0.5);
    c.end(h);
    if (!c.destroys) {
      // Re-enabling does not bring a cancelled routine back.
      h->SetEnabled(true);
      h->gameObject().SetActive(true);
      parent->SetActive(true);
    }
    // Long enough for a surviving routine to fire twice.
    Advance(2.0);
    EXPECT_EQ(fired, 0) << c.name;
    Destroy(parent);
    Frame();
  }
}

TEST_F(Routines, StopOneRoutineLeavesTheOthers) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int a = 0, b = 0;
  RoutineId first = h->StartCoroutine(Count(&a, 0.25));
  h->StartCoroutine(Count(&b, 0.25));
  h->StopCoroutine(first);
  Advance(1.0);
  EXPECT_EQ(a, 0);
  // One second holds four waits of 0.25.
  EXPECT_EQ(b, 4);
}

TEST_F(Routines, InactiveComponentCannotStartOne) {
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  h->gameObject().SetActive(false);
  int fired = 0;
  // An id of 0 means that no routine was started.
  EXPECT_EQ(h->StartCoroutine(Count(&fired, 0.1)), 0u);
  h->gameObject().SetActive(true);
  Advance(1.0);
  // The refused routine is not queued for later either.
  EXPECT_EQ(fired, 0);
}

TEST_F(Routines, FrameDeltaIsClampedAndPausingEmptiesNothingScaled) {
  Frame(2.0f);  // a stall
  EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kMaxFrameDelta);
  // The clamp limits only the frame delta; the real clock takes the full 2 seconds.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-6);
  Time::SetTimeScale(0.5f);
  Frame(0.02f);
  // 0.02 times the scale of 0.5.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
}
