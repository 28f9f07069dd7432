// Particles, named clips and the video stand-in, stepped by the frame loop.
#include "engine/core/GameObject.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VideoPlayer.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Each test starts from the EngineTest fixture, and time passes in it when Advance is called, so a
// check made right after Play sees the effect before any step.
class EffectsTest : public EngineTest {};

TEST_F(EffectsTest, ParticlesBurstFadeAndObeyTheirParent) {
  auto* root = GameObject::Create("Fx");
  auto* ps = root->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->burstCount = 12;
  ps->startLifetime = 0.5f;
  // With no spread in lifetime the whole burst dies together, so the count can drop from 12
  // straight to 0.
  ps->startLifetimeRandom = 0.0f;
  auto* child = GameObject::Create("Sparks", &root->transform())->AddComponent<engine::ParticleSystem>();
  child->playOnAwake = false;
  child->burstCount = 5;

  EXPECT_EQ(ps->particleCount(), 0u);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12u);
  EXPECT_EQ(child->particleCount(), 5u);
  // The three steps add up to 0.25, 0.65 and 1.05 s: inside the 0.5 s lifetime, past it while the
  // effect still plays, and past the effect's own end.
  Advance(0.25);
  EXPECT_EQ(ps->particleCount(), 12u);
  Advance(0.4);
  EXPECT_EQ(ps->particleCount(), 0u) << "every particle lived its half second";
  EXPECT_TRUE(ps->isPlaying());
  Advance(0.4);
  EXPECT_FALSE(ps->isPlaying()) << "a one-second effect ends after its duration";

  ps->Play(false);
  EXPECT_EQ(ps->particleCount(), 12u);
  EXPECT_EQ(child->particleCount(), 0u) << "Play(false) leaves the children alone";
  child->Play();
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_EQ(child->particleCount(), 0u);

  // 60 a second for 0.3 s gives about 18, none yet old enough to die at 0.5 s.
  ps->rateOverTime = 60.0f;
  ps->loop = true;
  ps->burstCount = 0;
  ps->Play(false);
  Advance(0.3);
  EXPECT_NEAR(static_cast<float>(ps->particleCount()), 18.0f, 2.0f);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Advance(1.0);
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(EffectsTest, AnimationPlaysNamedClips) {
  auto* go = GameObject::Create("Chest");
  auto* anim = go->AddComponent<engine::Animation>();
  engine::AnimationClip open;
  open.keys = {{0.0f, {}, {0, 0, 0}, {1, 1, 1}}, {1.0f, {}, {0, 90, 0}, {2, 2, 2}}};
  anim->AddClip("open", open);
  EXPECT_FALSE(anim->Play("shake"));
  ASSERT_TRUE(anim->Play("open"));
  Advance(0.5);
  EXPECT_NEAR(go->transform().localScale().x, 1.5f, 0.05f);
  EXPECT_TRUE(anim->IsPlaying("open"));
  // 1.1 s is past the last key at 1.0, and the scale must rest exactly on that key.
  Advance(0.6);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
}

TEST_F(EffectsTest, VideoRunsOnRealTimePausesAndReportsTheEnd) {
  auto* go = GameObject::Create("Ad");
  auto* video = go->AddComponent<engine::VideoPlayer>();
  video->length = 2.0;
  int ends = 0;
  video->loopPointReached = [&] { ++ends; };
  video->Play();
  engine::Time::SetTimeScale(0.0f);  // the game is paused under an ad
  Advance(1.0);
  EXPECT_NEAR(video->time(), 1.0, 0.02);
  video->Pause();
  Advance(0.5);
  EXPECT_NEAR(video->time(), 1.0, 0.02);
  EXPECT_FALSE(video->isPlaying());
  video->Resume();
  // 1.0 s before the pause plus 1.2 s is 2.2, past the length, so the time must stop at exactly
  // 2.0.
  Advance(1.2);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video->isPlaying());
  EXPECT_DOUBLE_EQ(video->time(), 2.0);
  // The scale is set by a static call, and the checks above are EXPECTs, so a failed one still
  // gets here to put it back.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
