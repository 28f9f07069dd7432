/*
 * Feeds the WAV reader files built in memory from a Spec, and a few on disk. One test gives it
 * shapes it must accept and compares channels, bits, rate, frame count and length. Another gives
 * it damaged or unsupported input and looks for a telling word in the error. The last loads
 * through the file system, with one file present and one absent.
 */
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/Wav.h"

namespace {

using namespace wavtest;

TEST(Wav, ReadsPlainPcmShapes) {
  struct Case {
    const char* what;
    Spec spec;
    int channels, bits;
    // Data bytes divided by the frame size: 400 bytes of stereo 16-bit make 400 / 4 = 100 frames,
    // and 402 still make 100 because the last 2 bytes are no whole frame.
    std::size_t frames;
  };
  const Case cases[] = {
      {"mono 16", {.channels = 1, .bits = 16, .dataBytes = 400}, 1, 16, 200},
      {"stereo 16", {.channels = 2, .bits = 16, .dataBytes = 400}, 2, 16, 100},
      {"mono 8", {.channels = 1, .bits = 8, .dataBytes = 400}, 1, 8, 400},
      {"stereo 8", {.channels = 2, .bits = 8, .dataBytes = 400}, 2, 8, 200},
      {"extensible pcm", {.channels = 1, .bits = 16, .dataBytes = 400, .extensible = true}, 1, 16, 200},
      {"odd chunk padded", {.dataBytes = 400, .oddChunkFirst = true}, 1, 16, 200},
      {"partial last frame dropped", {.channels = 2, .bits = 16, .dataBytes = 402}, 2, 16, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto wav = engine::ParseWav(MakeWav(c.spec), error);
    // Ends the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, c.channels);
    EXPECT_EQ(wav->bitsPerSample, c.bits);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_EQ(wav->frameCount(), c.frames);
    EXPECT_DOUBLE_EQ(wav->seconds(), double(c.frames) / 22050);
  }
  // The samples are the file's bytes, untouched.
  std::string error;
  auto wav = engine::ParseWav(MakeWav({.dataBytes = 4}), error);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples, (Bytes{0, 7, 14, 21}));
}

TEST(Wav, RefusesWhatItCannotPlay) {
  struct Case {
    const char* what;
    Bytes bytes;
    // Only a part of the message, so the rest of its wording can change freely.
    const char* reason;
  };
  Bytes truncatedData = MakeWav({.dataBytes = 400});
  // The data header still promises 400 bytes, but only 300 follow it.
  truncatedData.resize(truncatedData.size() - 100);
  Bytes cutInFormat = MakeWav({});
  // The format fields start at byte 20, so 10 of their 16 bytes remain.
  cutInFormat.resize(30);
  Bytes noData = MakeWav({});
  noData.resize(12 + 8 + 16);  // RIFF header and the format chunk only
  Bytes notWave = MakeWav({});
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  const Case cases[] = {
      {"float samples", MakeWav({.format = 3, .bits = 32}), "encoding"},
      {"compressed", MakeWav({.format = 2, .bits = 4}), "encoding"},
      {"extensible float", MakeWav({.bits = 32, .extensible = true, .subFormat = 3}), "encoding"},
      {"24-bit", MakeWav({.bits = 24, .dataBytes = 300}), "sample size"},
      {"six channels", MakeWav({.channels = 6}), "channel"},
      {"zero rate", MakeWav({.rate = 0}), "rate"},
      {"data cut short", truncatedData, "truncated"},
      {"cut inside the format chunk", cutInFormat, "truncated"},
      {"no data chunk", noData, "no data"},
      {"not a wave file", notWave, "RIFF/WAVE"},
      {"empty", Bytes{}, "RIFF/WAVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(engine::ParseWav(c.bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Wav, LoadsFromFileAndReportsMissingOnes) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelvora-wav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // At 4 bytes a frame this is 2205 frames, a tenth of a second at 22050 Hz.
  const Bytes bytes = MakeWav({.channels = 2, .bits = 16, .dataBytes = 8820});
  WriteFile(dir / "ok.wav", bytes);
  std::string error;
  auto wav = engine::LoadWavFile(dir / "ok.wav", error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(wav->seconds(), 0.1, 1e-9);
  EXPECT_FALSE(engine::LoadWavFile(dir / "missing.wav", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
