/*
 * Checks how tweens move values over time and how they end. A test starts tweens through the
 * Tweens functions, steps the frame loop with Advance or Frame, and compares the target or a
 * captured variable with the value worked out for that moment. Most mid-way checks use a linear
 * ease so that the expected value is a plain proportion, with a margin for the frame steps. The
 * tweens live in the fixture's engine, whose active count shows whether finished, killed or
 * orphaned ones are really gone. Callbacks capture locals by reference, so frames are stepped
 * while those locals are alive.
 */
#include <algorithm>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Time.h"

#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Each component is compared on its own: one axis off by eps or more is enough to fail.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }
}  // namespace

using Tweening = EngineTest;

TEST_F(Tweening, MoveReachesItsEndAndRunsCompletionOnce) {
  Transform& t = GameObject::Create("t")->transform();
  int done = 0;
  Tweens::Move(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Advance(0.5);
  EXPECT_NEAR(t.position().x, 1.5f, 0.06f);
  // 1.5 s in all, half a second past the end, so a completion that fired again on later frames
  // would show in done.
  Advance(1.0);
  EXPECT_TRUE(Near(t.position(), {3, 0, 0}));
  EXPECT_EQ(done, 1);
}

TEST_F(Tweening, CompleteJumpsToTheEndAndKillRunsNothing) {
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b")->transform();
  int doneA = 0, doneB = 0;
  Tween ta = Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++doneA; });
  Tween tb = Tweens::Scale(b, 2.0f, 1.0f).OnComplete([&] { ++doneB; });
  Advance(0.25);
  ta.Complete();
  // The second call meets a finished tween and must do nothing, which keeps doneA at 1.
  ta.Complete();
  tb.Kill();
  EXPECT_TRUE(Near(a.localScale(), glm::vec3(2)));
  EXPECT_EQ(doneA, 1);
  EXPECT_FALSE(ta.IsActive());
  // The scale b had reached when killed, somewhere on its way to 2; another second must neither
  // move it on nor snap it to the end.
  const glm::vec3 where = b.localScale();
  Advance(1.0);
  EXPECT_EQ(doneB, 0);
  EXPECT_TRUE(Near(b.localScale(), where));
}

TEST_F(Tweening, CompleteBeforeTheDelayStillLandsAtTheEnd) {
  Transform& t = GameObject::Create("t")->transform();
  t.SetPosition({1, 1, 1});
  Tween tw = Tweens::Move(t, {5, 1, 1}, 1.0f).SetDelay(2.0f);
  Advance(0.5);
  EXPECT_TRUE(Near(t.position(), {1, 1, 1}));
  // Only 0.5 s of the 2 s delay has passed, so the move has not begun; Complete must skip the rest
  // of the delay too.
  tw.Complete();
  EXPECT_TRUE(Near(t.position(), {5, 1, 1}));
}

TEST_F(Tweening, DiesSilentlyWithItsTarget) {
  GameObject* go = GameObject::Create("t");
  int done = 0, updates = 0;
  Tween tw = Tweens::Move(go->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
  Frame();
  Destroy(go);
  Frame();  // the object lives to the end of this frame
  // Read after the frame in which the object was still alive, since that frame may have run one
  // more update.
  const int seen = updates;
  Advance(2.0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(updates, seen);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(engine_.tweens().activeCount(), 0u);
}

TEST_F(Tweening, KillByTargetAndKillAll) {
  Transform& a = GameObject::Create("a")->transform();
  Transform& b = GameObject::Create("b")->transform();
  int doneA = 0;
  Tweens::Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++doneA; });
  Tweens::Scale(a, 3.0f, 1.0f);
  Tweens::Move(b, {1, 0, 0}, 1.0f);
  // With true, a's tweens are completed rather than dropped: the count of 2 covers the move and
  // the scale, the move's callback runs, and the scale lands on 3. The tween on b stays active.
  EXPECT_EQ(Tweens::Kill(&a, true), 2);
  EXPECT_EQ(doneA, 1);
  EXPECT_TRUE(Near(a.localScale(), glm::vec3(3)));
  EXPECT_EQ(engine_.tweens().activeCount(), 1u);
  Tweens::KillAll();
  EXPECT_EQ(engine_.tweens().activeCount(), 0u);
}

TEST_F(Tweening, LoopsRestartYoyoAndEndless) {
  float restart = 0, yoyo = 0, endless = 0;
  int doneYoyo = 0;
  Tweens::Float(0, 1, 1.0f, [&](float v) { restart = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
  Tweens::Float(0, 1, 1.0f, [&](float v) { yoyo = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++doneYoyo; });
  Tween forever = Tweens::Float(0, 1, 1.0f, [&](float v) { endless = v; }).SetEase(Ease::Linear).SetLoops(-1);
  // Both are 0.25 into their second pass: Restart has begun again from 0 and reads 0.25, Yoyo is
  // on its way back and reads 1 - 0.25 = 0.75.
  Advance(1.25);
  EXPECT_NEAR(restart, 0.25f, 0.03f);
  EXPECT_NEAR(yoyo, 0.75f, 0.03f);
  Advance(1.0);
  EXPECT_FLOAT_EQ(restart, 1.0f);
  EXPECT_FLOAT_EQ(yoyo, 0.0f) << "an even yoyo ends where it started";
  EXPECT_EQ(doneYoyo, 1);
  // -1 loops without end. After 22.25 s the value must still wrap within one pass, from 0 up to
  // but not including 1.
  Advance(20.0);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_GE(endless, 0.0f);
  EXPECT_LT(endless, 1.0f);
}

TEST_F(Tweening, RotationBeyond360TurnsTheWholeWay) {
  Transform& spin = GameObject::Create("spin")->transform();
  Transform& shortest = GameObject::Create("shortest")->transform();
  Tweens::Rotate(spin, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Tweens::Rotate(shortest, {0, 0, 720}, 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
  // At 720 degrees a second, 0.25 s is 180 and 0.35 s is 252. The Fast tween sees 720 as the same
  // direction as 0 and does not turn.
  Advance(0.25);
  EXPECT_NEAR(spin.eulerAngles().z, 180.0f, 2.0f);
  EXPECT_NEAR(shortest.eulerAngles().z, 0.0f, 0.5f);
  Advance(0.1);
  EXPECT_NEAR(spin.eulerAngles().z, 252.0f, 2.0f);
  Advance(1.0);
  EXPECT_NEAR(spin.eulerAngles().z, 0.0f, 0.1f);

  Transform& relative = GameObject::Create("relative")->transform();
  relative.SetLocalEulerAngles({0, 90, 0});
  Tweens::RotateLocal(relative, {0, 360 + 45, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  // LocalAxisAdd adds the full 405 degrees to the starting 90; half of it is 202.5, so y reads
  // 292.5.
  Advance(0.5);
  EXPECT_NEAR(relative.localEulerAngles().y, 90.0f + 202.5f, 2.0f);
}

TEST_F(Tweening, EasesHitTheirEndsAndBackOvershoots) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::InBack}) {
    EXPECT_NEAR(Evaluate(e, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1), 1.0f, 1e-6f);
  }
  // A Back ease leaves the range 0 to 1 on its way, so users of the value must not assume it is
  // bounded.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
}

TEST_F(Tweening, UnscaledTweensRunWhilePausedAndPathsPassTheirPoints) {
  Transform& t = GameObject::Create("t")->transform();
  float v = 0;
  Tweens::Float(0, 1, 1.0f, [&](float x) { v = x; }).SetUpdate(true);
  Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}}, 1.0f).SetEase(Ease::Linear);
  // Set before the first step, so the path does not move at all while the unscaled float runs to
  // its end.
  Time::SetTimeScale(0);
  Advance(1.5);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_TRUE(Near(t.position(), {0, 0, 0}));
  Time::SetTimeScale(1);
  // The path starts at the origin and has two legs of length 1, so half the time brings it to the
  // corner at (1, 0, 0).
  Advance(0.5);
  EXPECT_TRUE(Near(t.position(), {1, 0, 0}, 0.05f));
  Advance(1.0);
  EXPECT_TRUE(Near(t.position(), {1, 1, 0}));
}

TEST_F(Tweening, IntTweenCountsInWholeNumbers) {
  std::vector<int> seen;
  Tweens::Int(0, 10, 1.0f, [&](int x) { seen.push_back(x); }).SetEase(Ease::Linear);
  Advance(1.1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 10);
  // is_sorted accepts repeats, so several frames may report the same whole number, but it may not
  // go back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}
