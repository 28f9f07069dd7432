/*
 * Checks how AudioManager starts, restarts, loops, stops and mutes sounds and music, using short
 * silent WAV files written for each test. The fixture points the engine at a private folder, and
 * the engine's list of played clips together with each source's play count tell a real start from
 * a call that changed nothing. Positions are compared after stepped time, so the clip lengths
 * chosen in the fixture decide the expected numbers. A last test leaves the private folder aside
 * and reads the shipped sound files.
 */
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Wav.h"
#include "engine/core/Scene.h"
#include "engine/core/TextAsset.h"
#include "engine/host/Host.h"
#include "game/core/AudioManager.h"
#include "game/core/MusicName.h"
#include "game/core/Utility.h"
#include "game/data/SaveData.h"
#include "support/EngineFixture.h"

namespace {

// A silent mono 16-bit WAV of the given length at 22.05 kHz.
void WriteWav(const std::filesystem::path& file, double seconds) {
  // The sample count is made whole before it is doubled, so the size never ends in half a sample:
  // 0.5 s gives 11025 samples and 22050 bytes.
  const std::uint32_t data = std::uint32_t(seconds * 22050) * 2;
  // Writes the bytes in the machine's own order, which has to be little-endian to match the WAV
  // format.
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: of the 44-byte header 36 remain, plus the
  // samples.
  u32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  // Length of the format block that follows; the next two values say uncompressed PCM and one
  // channel.
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, 22050);
  // Bytes per second, 22050 samples of 2 bytes each. Then come the bytes per sample frame and the
  // bits per sample.
  u32(o, 44100);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, data);
  o.write(std::string(data, '\0').data(), data);
}

// The manager plays from a private assets folder: "tap" lasts 0.5 s, the music 2 s.
class AudioManagerTest : public EngineTest {
 protected:
  // The previous assets folder is saved before the body replaces it, so that the destructor can
  // put it back.
  AudioManagerTest() : oldAssets_(engine::AssetsDir()) {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("kelvora-audiomanager-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Sounds");
    WriteWav(dir_ / "Sounds" / "tap.wav", 0.5);
    WriteWav(dir_ / "Sounds" / "win.wav", 1.0);
    WriteWav(dir_ / "Sounds" / "BGM.wav", 2.0);
    engine::SetAssetsDir(dir_);
    engine::Audio::Init(true);
    // The list of played clips belongs to the engine and not to this fixture, so each test starts
    // it empty.
    engine::Audio::ClearPlayedClips();
    // Dropping the instance makes the next use start from new save data, with no switch settings
    // left from another test.
    SaveData::SetInstance(nullptr);
  }
  ~AudioManagerTest() override {
    SaveData::SetInstance(nullptr);
    engine::SetAssetsDir(oldAssets_);
    std::filesystem::remove_all(dir_);
  }
  engine::AudioSource* Source(const char* name) {
    // Uses find because indexing the map would add an empty entry and spoil the checks on which
    // sources exist.
    auto it = audio().audioDict.find(name);
    return it == audio().audioDict.end() ? nullptr : it->second;
  }
  static AudioManager& audio() { return AudioManager::Instance(); }

  std::filesystem::path oldAssets_;
  std::filesystem::path dir_;
};

TEST_F(AudioManagerTest, SoundSwitchOffMakesTheSourceButPlaysNothing) {
  SaveData::Instance().soundSwitch = false;
  audio().PlaySound(MusicName::tap, false, false);
  // The switch in the save data is looked at only after the source has been made and given its
  // volume, unlike the manager's own switch tested below.
  engine::AudioSource* tap = Source(MusicName::tap);
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->isPlaying());
  EXPECT_EQ(tap->playCount(), 0);
  EXPECT_FLOAT_EQ(tap->volume(), AudioManager::kSoundVolume);
  EXPECT_TRUE(engine::Audio::PlayedClips().empty());

  // The manager's own switch (what the settings hand it) stops before making anything.
  SaveData::Instance().soundSwitch = true;
  audio().turnSound = false;
  // A different clip is used on purpose: tap already has a source, so only a new name can show
  // that none is made.
  audio().PlaySound(MusicName::win, false, false);
  EXPECT_EQ(Source(MusicName::win), nullptr);
  EXPECT_TRUE(engine::Audio::PlayedClips().empty());

  audio().turnSound = true;
  audio().PlaySound(MusicName::tap, false, false);
  EXPECT_TRUE(tap->isPlaying());
  EXPECT_EQ(engine::Audio::PlayedClips(), std::vector<std::string>{"Sounds/tap"});
}

TEST_F(AudioManagerTest, PlayingClipIsRestartedOnlyWhenAsked) {
  audio().PlaySound(MusicName::tap, false, false);
  engine::AudioSource* tap = Source(MusicName::tap);
  Advance(0.2);
  audio().PlaySound(MusicName::tap, false, false);
  EXPECT_EQ(tap->playCount(), 1);
  // The position ran on from 0.2, which shows the second call left the playing clip alone.
  EXPECT_NEAR(tap->time(), 0.2, 1e-6);

  audio().PlaySound(MusicName::tap, true, false);
  EXPECT_EQ(tap->playCount(), 2);
  EXPECT_NEAR(tap->time(), 0.0, 1e-6);

  // Once it has finished, a plain call plays it again; one source serves every call.
  Advance(0.6);
  EXPECT_FALSE(tap->isPlaying());
  audio().PlaySound(MusicName::tap, false, false);
  // One start at first, one forced restart and one after the end make three; the call in between
  // added none.
  EXPECT_EQ(tap->playCount(), 3);
  EXPECT_EQ(audio().audioDict.size(), 1u);
}

TEST_F(AudioManagerTest, LoopFlagFollowsEachCallAndStopSoundStops) {
  audio().PlaySound(MusicName::tap, false, true);
  engine::AudioSource* tap = Source(MusicName::tap);
  // 1.3 s into a looping 0.5 s clip is its third pass, with 0.3 s played and 0.2 s left.
  Advance(1.3);
  EXPECT_TRUE(tap->isPlaying());
  audio().PlaySound(MusicName::tap, false, false);  // still playing: not restarted, but no longer looping
  EXPECT_FALSE(tap->loop());
  EXPECT_EQ(tap->playCount(), 1);
  // 0.25 s is more than the 0.2 s left, so the clip ends here now that it no longer loops.
  Advance(0.25);
  EXPECT_FALSE(tap->isPlaying());

  audio().PlaySound(MusicName::win, false, false);
  audio().StopSound(MusicName::win);
  // Stopping a name that was never played must do nothing.
  audio().StopSound("neverPlayed");
  EXPECT_FALSE(Source(MusicName::win)->isPlaying());
}

TEST_F(AudioManagerTest, VolumesApplyToEffectsAndMusicSeparately) {
  audio().PlaySound(MusicName::tap, false, false);
  audio().PlaySound(MusicName::win, false, false);
  audio().PlayBGM();
  audio().SetSoundVolume(0.25f);
  EXPECT_FLOAT_EQ(Source(MusicName::tap)->volume(), 0.25f);
  EXPECT_FLOAT_EQ(Source(MusicName::win)->volume(), 0.25f);
  // Music keeps its full volume when the effects are turned down; the next call then changes the
  // music alone.
  EXPECT_FLOAT_EQ(audio().BGM->volume(), 1.0f);
  audio().SetBgmVolume(0.5f);
  EXPECT_FLOAT_EQ(audio().BGM->volume(), 0.5f);
}

TEST_F(AudioManagerTest, MissingClipGivesASilentSource) {
  audio().PlaySound("noSuchClip", false, false);
  engine::AudioSource* none = Source("noSuchClip");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->clip(), nullptr);
  EXPECT_FALSE(none->isPlaying());
  // Neither a forced restart nor looping can start a source that has no clip.
  audio().PlaySound("noSuchClip", true, true);
  EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioManagerTest, MusicStartsOnceLoopsAndRestartsAfterStop) {
  audio().PlayBGM();
  ASSERT_NE(audio().BGM, nullptr);
  EXPECT_TRUE(audio().BGM->isPlaying());
  EXPECT_TRUE(audio().BGM->loop());
  Advance(2.5);
  audio().PlayBGM();  // already playing: nothing changes
  EXPECT_EQ(audio().BGM->playCount(), 1);
  // 2.5 s into music of 2 s is half a second into the second pass. A restart by the second call
  // would show 0 here.
  EXPECT_NEAR(audio().BGM->time(), 0.5, 1e-6);

  audio().StopBGM();
  EXPECT_FALSE(audio().BGM->isPlaying());
  audio().PlayBGM();
  EXPECT_EQ(audio().BGM->playCount(), 2);
  EXPECT_NEAR(audio().BGM->time(), 0.0, 1e-6);

  audio().PauseBGM();
  EXPECT_FALSE(audio().BGM->isPlaying());
  // One entry for each start: going round the loop adds nothing to the list.
  EXPECT_EQ(engine::Audio::PlayedClips(), (std::vector<std::string>{"Sounds/BGM", "Sounds/BGM"}));
}

TEST_F(AudioManagerTest, MusicSwitchAndManagerSwitch) {
  SaveData::Instance().musicSwitch = false;
  audio().PlayBGM();
  ASSERT_NE(audio().BGM, nullptr);  // made on first use even when it may not play
  EXPECT_FALSE(audio().BGM->isPlaying());
  SaveData::Instance().musicSwitch = true;
  audio().PlayBGM();
  EXPECT_TRUE(audio().BGM->isPlaying());

  // The music is stopped first, so that silence afterwards can only mean the manager's switch held
  // back the new start.
  audio().StopBGM();
  audio().turnBGM = false;
  audio().PlayBGM();
  EXPECT_FALSE(audio().BGM->isPlaying());
}

TEST_F(AudioManagerTest, FirstManagerWinsAndSurvivesSceneLoads) {
  AudioManager& first = audio();
  // The persistent scene is not unloaded with the others, which is what carries the manager from
  // one level to the next.
  EXPECT_EQ(first.gameObject().scene(), &engine_.scenes().persistent());
  engine::GameObject* other = engine::GameObject::Create("another");
  other->AddComponent<AudioManager>();
  Frame();
  EXPECT_EQ(&AudioManager::Instance(), &first);
  // Only the surplus component is removed; the object it was added to stays and can still be
  // asked.
  EXPECT_EQ(other->GetComponent<AudioManager>(), nullptr);
}

TEST_F(AudioManagerTest, VibrateGoesToTheHost) {
  // The host counts across the whole program, so the test compares with the count before the call.
  const long before = engine::Host::vibrationCount();
  Utility::Vibrate(30);
  EXPECT_EQ(engine::Host::vibrationCount(), before + 1);
  EXPECT_EQ(engine::Host::lastVibrationMillis(), 30);
}

// The shipped sounds: every clip the game names exists and is one the reader takes.
TEST(AudioAssets, EveryNamedClipShips) {
  std::vector<const char*> names(MusicName::Effects.begin(), MusicName::Effects.end());
  names.push_back(MusicName::BGM);
  std::uintmax_t total = 0;
  for (const char* name : names) {
    // Goes through the content folder directly, as this test has no fixture and does not use the
    // engine's current assets folder.
    const auto file = std::filesystem::path(content::AssetsDir()) / "Sounds" / (std::string(name) + ".wav");
    std::string error;
    auto wav = engine::LoadWavFile(file, error);
    // ASSERT is needed because the lines below read through wav, and the message names the clip
    // and the reader's error.
    ASSERT_TRUE(wav) << name << ": " << error;
    EXPECT_EQ(wav->channels, 1) << name;
    EXPECT_EQ(wav->bitsPerSample, 16) << name;
    EXPECT_GT(wav->seconds(), 0.05) << name;
    total += std::filesystem::file_size(file);
  }
  // All the clips together must stay under 3 MiB, that is 3,145,728 bytes.
  EXPECT_LT(total, 3u << 20);
}

}  // namespace
