/*
 * Decodes PCM WAV data, mono or stereo at 8 or 16 bits, into WavData. LoadWavFile checks the size
 * and reads the whole file; ParseWav then walks the chunks from byte 12, takes the format, skips
 * unknown chunks and returns at the first data chunk. Failures return nullopt with the reason in
 * error.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Sound files are small effects and one music loop; anything bigger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// WAV numbers are little-endian; building them from bytes works for any host byte order and
// alignment. Bytes 34 12 in hex give 0x1234.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before the shift, as a top byte of 128 or more would not fit a signed
  // int.
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

}  // namespace

std::optional<WavData> ParseWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavData out;
  bool haveFormat = false;
  std::size_t pos = 12;
  // A chunk header takes 8 bytes; fewer left over at the end are ignored.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    const std::uint32_t size = U32(chunk + 4);
    const std::size_t body = pos + 8;
    // Compared by subtraction because body + size could wrap where size_t has 32 bits. The loop
    // condition ensures body is not past the end.
    if (size > bytes.size() - body) {
      error = fmt::format("chunk '{}' runs past the end of the file (truncated?)",
                          std::string(reinterpret_cast<const char*>(chunk), 4));
      return std::nullopt;
    }
    const std::uint8_t* p = bytes.data() + body;
    if (Tag(chunk, "fmt ")) {
      if (size < 16) {
        error = "format chunk too short";
        return std::nullopt;
      }
      // The sub-format sits at bytes 24 to 39 of the chunk, hence the size check of 40 before it
      // is read.
      std::uint16_t format = U16(p);
      // An extensible header is still plain PCM when its sub-format says so.
      if (format == kFormatExtensible && size >= 40) format = U16(p + 24);
      if (format != kFormatPcm) {
        error = fmt::format("unsupported encoding {:#06x} (only PCM)", format);
        return std::nullopt;
      }
      out.channels = U16(p + 2);
      out.sampleRate = int(U32(p + 4));
      out.bitsPerSample = U16(p + 14);
      if (out.channels != 1 && out.channels != 2) {
        error = fmt::format("unsupported channel count {}", out.channels);
        return std::nullopt;
      }
      if (out.bitsPerSample != 8 && out.bitsPerSample != 16) {
        error = fmt::format("unsupported sample size {} bits", out.bitsPerSample);
        return std::nullopt;
      }
      // Stored rates above the int range turn negative in the conversion and are refused here too.
      if (out.sampleRate < 1000 || out.sampleRate > 384000) {
        error = fmt::format("implausible sample rate {}", out.sampleRate);
        return std::nullopt;
      }
      haveFormat = true;
    } else if (Tag(chunk, "data")) {
      // The frame size comes from the format chunk, so the samples cannot be cut into frames
      // before it is read.
      if (!haveFormat) {
        error = "data before format";
        return std::nullopt;
      }
      // A trailing partial frame cannot be played; drop it.
      const std::size_t usable = size - size % std::size_t(out.frameBytes());
      out.samples.assign(p, p + usable);
      return out;
    }
    // A 5-byte chunk with its body at 20 puts the next header at 26, not 25. The sum may land one
    // past the end, which ends the loop.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk (truncated?)" : "no format chunk";
  return std::nullopt;
}

std::optional<WavData> LoadWavFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    error = fmt::format("file too large ({} bytes)", size);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // A read that comes up short also fails here, for instance when the file shrank after its size
  // was taken. An empty file passes and is refused by ParseWav.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return ParseWav(bytes, error);
}

}  // namespace engine
