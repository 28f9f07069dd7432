#pragma once
// Builds WAV files byte by byte, so each test shows the exact header it feeds the reader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wavtest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

struct Spec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  std::uint32_t dataBytes = 400;
  bool extensible = false;
  std::uint16_t subFormat = 1;
  bool oddChunkFirst = false;  // an odd-sized chunk (padded) before the format
};

inline Bytes MakeWav(const Spec& s) {
  Bytes body;
  PutTag(body, "WAVE");
  if (s.oddChunkFirst) {
    PutTag(body, "LIST");
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes + pad
  }
  PutTag(body, "fmt ");
  Put32(body, s.extensible ? 40 : 16);
  Put16(body, s.extensible ? 0xFFFE : s.format);
  Put16(body, s.channels);
  Put32(body, s.rate);
  Put32(body, s.rate * s.channels * s.bits / 8);
  Put16(body, std::uint16_t(s.channels * s.bits / 8));
  Put16(body, s.bits);
  if (s.extensible) {
    Put16(body, 22);
    Put16(body, s.bits);
    Put32(body, 0);
    Put16(body, s.subFormat);
    body.insert(body.end(), 14, 0);  // rest of the sub-format id
  }
  PutTag(body, "data");
  Put32(body, s.dataBytes);
  for (std::uint32_t i = 0; i < s.dataBytes; ++i) body.push_back(std::uint8_t(i * 7));
  Bytes out;
  PutTag(out, "RIFF");
  Put32(out, std::uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A mono 16-bit file of `seconds` at 22.05 kHz.
inline Bytes MonoSeconds(double seconds) {
  return MakeWav({.channels = 1, .bits = 16, .dataBytes = std::uint32_t(seconds * 22050) * 2});
}

}  // namespace wavtest
