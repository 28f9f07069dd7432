#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded PCM as OpenAL takes it: 8-bit unsigned or 16-bit signed little-endian, interleaved.
struct WavData {
  int channels = 0;       // 1 or 2
  int bitsPerSample = 0;  // 8 or 16
  int sampleRate = 0;
  std::vector<std::uint8_t> samples;

  int frameBytes() const { return channels * bitsPerSample / 8; }
  std::size_t frameCount() const { return frameBytes() ? samples.size() / frameBytes() : 0; }
  double seconds() const { return sampleRate ? double(frameCount()) / sampleRate : 0.0; }
};

// Reads a RIFF/WAVE file of plain PCM (8 or 16 bits, mono or stereo). Anything else, or a
// file cut short, gives nothing and a reason in `error`.
std::optional<WavData> ParseWav(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<WavData> LoadWavFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
