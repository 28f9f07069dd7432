/*
 * Checks how clips load and how AudioSource keeps time, mostly on the silent device that
 * Audio::Init(true) selects. The fixture writes short WAV files to a scratch folder and makes it
 * the assets folder; sources load clips from there, and Advance moves the game clock so that
 * position and end of play can be checked without sound. The device, the mute switch and the list
 * of played clips belong to Audio and are shared by all sources, so the fixture resets the device
 * and the list before each test. The last test moves to OpenAL and shuts it down mid-play.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TextAsset.h"
#include "support/EngineFixture.h"

namespace {

// Clips come from a private assets folder: "Sounds/half" lasts 0.5 s, "Sounds/short" 0.1 s.
class AudioTest : public EngineTest {
 protected:
  // The old folder is saved in the initializer list, before the body replaces it; the destructor
  // puts it back.
  AudioTest() : oldAssets_(engine::AssetsDir()) {
    dir_ = std::filesystem::temp_directory_path() / ("kelvora-audio-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Sounds");
    wavtest::WriteFile(dir_ / "Sounds" / "half.wav", wavtest::MonoSeconds(0.5));
    wavtest::WriteFile(dir_ / "Sounds" / "short.wav", wavtest::MonoSeconds(0.1));
    // Format 3 is floating point in the WAV standard; the loading test expects this clip to be
    // refused.
    wavtest::WriteFile(dir_ / "Sounds" / "float.wav", wavtest::MakeWav({.format = 3, .bits = 32}));
    engine::SetAssetsDir(dir_);
    // Runs for each test, so one that ended with the device shut down does not affect the next.
    engine::Audio::Init(true);
    engine::Audio::ClearPlayedClips();
  }
  ~AudioTest() override {
    engine::SetAssetsDir(oldAssets_);
    std::filesystem::remove_all(dir_);
  }
  engine::AudioSource* NewSource(const char* clip) {
    auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    // Load gives null for a clip it cannot find, which leaves the source without a clip.
    source->SetClip(engine::AudioClip::Load(clip));
    return source;
  }

  std::filesystem::path oldAssets_;
  std::filesystem::path dir_;
};

TEST_F(AudioTest, ClipsLoadByResourcePathAndAreShared) {
  auto half = engine::AudioClip::Load("Sounds/half");
  ASSERT_TRUE(half);
  EXPECT_EQ(half->name(), "Sounds/half");
  EXPECT_DOUBLE_EQ(half->length(), 0.5);
  EXPECT_EQ(half->channels(), 1);
  EXPECT_EQ(half->frequency(), 22050);
  // Compares pointers: the second load must return the same clip, not an equal one.
  EXPECT_EQ(engine::AudioClip::Load("Sounds/half"), half);

  EXPECT_FALSE(engine::AudioClip::Load("Sounds/missing"));
  EXPECT_FALSE(engine::AudioClip::Load("Sounds/float"));
  EXPECT_FALSE(engine::AudioClip::Load("../Sounds/half"));
  // This file does exist once .wav is added, so it is the absolute path itself that is refused.
  EXPECT_FALSE(engine::AudioClip::Load((dir_ / "Sounds" / "half").string()));
}

TEST_F(AudioTest, OneShotPlaysForItsLengthOnTheSilentDevice) {
  EXPECT_FALSE(engine::Audio::isAudible());
  auto* source = NewSource("Sounds/half");
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 1);
  Advance(0.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25, 1e-6);
  // 0.25 + 0.3 = 0.55 s passes the clip's 0.5 s, so play ends and the position returns to 0.
  Advance(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0);
  EXPECT_EQ(engine::Audio::PlayedClips(), (std::vector<std::string>{"Sounds/half"}));
}

TEST_F(AudioTest, PlayRestartsAndLoopKeepsGoing) {
  auto* source = NewSource("Sounds/half");
  source->Play();
  Advance(0.3);
  source->Play();  // from the beginning again
  EXPECT_NEAR(source->time(), 0.0, 1e-6);
  EXPECT_EQ(source->playCount(), 2);

  source->SetLoop(true);
  // 1.2 s is two passes of 0.5 s plus 0.2 s, and time() reports the position within the current
  // pass.
  Advance(1.2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-6);
  // Looping off mid-pass: this pass still finishes, then it stops.
  source->SetLoop(false);
  // Moves from 0.2 to 0.4 s, still inside the pass; the next 0.15 s reaches 0.55 s and ends it.
  Advance(0.2);
  EXPECT_TRUE(source->isPlaying());
  Advance(0.15);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndStopResets) {
  auto* source = NewSource("Sounds/half");
  source->Play();
  Advance(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Longer than the whole clip, so a paused source that kept counting would be noticed.
  Advance(1.0);
  EXPECT_NEAR(source->time(), 0.2, 1e-6);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  Advance(0.2);
  EXPECT_NEAR(source->time(), 0.4, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
  source->UnPause();  // nothing to resume after a stop
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SourceWithoutClipStaysSilentAndDisablingStops) {
  auto* empty = NewSource("Sounds/missing");
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  // A Play without a clip is neither counted nor listed among the played clips.
  EXPECT_EQ(empty->playCount(), 0);
  EXPECT_TRUE(engine::Audio::PlayedClips().empty());

  auto* source = NewSource("Sounds/short");
  // A looping clip has no end of its own, so the stop below can only come from disabling the
  // source.
  source->SetLoop(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  // Started afresh, so that deactivating the object is tested on a playing source, apart from
  // disabling the component.
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndMuteKeepsPlaying) {
  auto* source = NewSource("Sounds/half");
  source->SetVolume(1.5f);
  EXPECT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_EQ(source->volume(), 0.0f);

  source->Play();
  engine::Audio::SetMuted(true);
  EXPECT_TRUE(engine::Audio::isMuted());
  Advance(0.1);
  EXPECT_TRUE(source->isPlaying());  // focus loss silences, it does not stop the game's sounds
  // Mute is shared by all sources, so it is switched back before the test ends.
  engine::Audio::SetMuted(false);
  EXPECT_FALSE(engine::Audio::isMuted());
}

// The OpenAL path, on OpenAL Soft's own null output (no sound hardware needed). An unknown
// device name fails to open on any machine and falls back to the silent device.
TEST_F(AudioTest, OpenAlDeviceDrivesVoicesAndFallsBackWhenNoDeviceOpens) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  // The driver variable is set before this first real open, because OpenAL Soft reads it while
  // initialising. Init returns false here, yet leaves a usable silent device behind.
  EXPECT_FALSE(engine::Audio::Init(false, "kelvora-no-such-device"));
  EXPECT_FALSE(engine::Audio::isAudible());
  if (!engine::Audio::Init(false)) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  EXPECT_TRUE(engine::Audio::isAudible());

  auto* source = NewSource("Sounds/half");
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Muted and paused together: the pause holds the position at 0, and after UnPause it advances to
  // 0.1 s although still muted.
  engine::Audio::SetMuted(true);
  source->Pause();
  Advance(0.1);
  EXPECT_NEAR(source->time(), 0.0, 1e-6);
  source->UnPause();
  Advance(0.1);
  EXPECT_NEAR(source->time(), 0.1, 1e-6);
  engine::Audio::SetMuted(false);

  // Shutting the device down mid-play leaves a working, silent source.
  engine::Audio::Shutdown();
  EXPECT_FALSE(engine::Audio::isAudible());
  // The source keeps its own playing state, so losing the device does not end the clip, and the
  // next Play still counts as the second.
  EXPECT_TRUE(source->isPlaying());
  source->Play();
  EXPECT_EQ(source->playCount(), 2);
  // The source is destroyed with the device already gone, and the frame after it lets the removal
  // run, so cleanup must not depend on an open device.
  engine::Destroy(&source->gameObject());
  Frame();
}

}  // namespace
