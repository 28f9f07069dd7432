/*
 * Turns WebP and PNG data into RGBA images, from memory or from a file. Each decoder checks the
 * signature and the dimensions in the header before it decodes any pixels, and reports failure by
 * throwing ImageError with the caller's label. The file loaders read the whole file under a size
 * cap and pass its path as that label. The body of stb_image is compiled here, so no other source
 * linked with this one may define its implementation macro with external linkage.
 */
#include "engine/image/Image.h"

#include <fmt/format.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {
namespace {

// 67,108,864 bytes, which also keeps a PNG's length within the int that stb_image takes.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form does not throw its own exception type, so callers see ImageError here too.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw ImageError(fmt::format("cannot read image '{}': {}", path.string(), ec.message()));
  // Checked before the buffer is allocated.
  if (size > kMaxFileBytes) throw ImageError(fmt::format("image '{}' is too large ({} bytes)", path.string(), size));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that has become shorter since its size was taken fails the read and is refused, not
  // returned half filled.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    throw ImageError(fmt::format("cannot read image '{}'", path.string()));
  return bytes;
}

void CheckSize(int w, int h, const std::string& name) {
  // The sides come first, so the product below is never made from negative numbers.
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
    throw ImageError(fmt::format("'{}' has an unsupported size {}x{}", name, w, h));
  // Both limits count: 4096x4096 is exactly 67,108,864 bytes and passes, while 8192x8192 has
  // allowed sides but needs four times as much.
  if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 > kMaxDecodedBytes)
    throw ImageError(fmt::format("'{}' is {}x{}, more than {} MB decoded", name, w, h, kMaxDecodedBytes >> 20));
}

bool IsWebP(std::span<const std::uint8_t> b) {
  // Bytes 4 to 7 hold the RIFF size and are not compared.
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

// The chunks as the decoder will meet them. It sizes its buffer by what a data chunk claims
// before reading it, and copies an empty first data chunk from a null pointer: a chunk running
// past the end of the file, or an empty first data chunk, is refused before it gets there.
const char* ChunkProblem(std::span<const std::uint8_t> b) {
  bool seenData = false;
  // Starts after the 8-byte signature and needs 8 more bytes for a chunk's length and type.
  for (std::size_t at = 8; at + 8 <= b.size();) {
    // The length is big-endian: 00 00 01 00 is 256.
    const std::uint32_t length = std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
                                 std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
    // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap.
    if (length > b.size() - at - 8) return "a chunk runs past the end";
    if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0) {
      if (!seenData && length == 0) return "empty data";
      seenData = true;
    }
    // A 13-byte header chunk at 8 puts the next chunk at 8 + 13 + 12 = 33.
    at += std::size_t(length) + 12;  // length, type, data, check sum
  }
  // A file without any data chunk also ends here and is left to the decoder.
  return nullptr;
}

}  // namespace

// Does no range check: x and y must lie inside the picture. At width 10, pixel (2, 1) starts at
// byte (10 + 2) * 4 = 48.
glm::u8vec4 Image::Pixel(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

// Replaces all four channels without blending; the same range rule holds as for Pixel.
void Image::SetPixel(int x, int y, glm::u8vec4 rgba) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  pixels[i] = rgba.r, pixels[i + 1] = rgba.g, pixels[i + 2] = rgba.b, pixels[i + 3] = rgba.a;
}

Image Image::Filled(int width, int height, glm::u8vec4 rgba) {
  Image img;
  // Negative sides become 0, which gives an empty image instead of a huge allocation.
  img.width = std::max(width, 0);
  img.height = std::max(height, 0);
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  for (std::size_t i = 0; i < img.pixels.size(); i += 4)
    img.pixels[i] = rgba.r, img.pixels[i + 1] = rgba.g, img.pixels[i + 2] = rgba.b, img.pixels[i + 3] = rgba.a;
  return img;
}

Image DecodeWebP(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (!IsWebP(bytes)) throw ImageError(fmt::format("'{}' is not a WebP image", name));
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK)
    throw ImageError(fmt::format("'{}' is a damaged WebP image (status {})", name, int(status)));
  if (features.has_animation) throw ImageError(fmt::format("'{}' is an animated WebP, which is not supported", name));
  // Must come before the resize, because these dimensions are the file's own claim.
  CheckSize(features.width, features.height, name);
  Image img;
  img.width = features.width;
  img.height = features.height;
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  const int stride = img.width * 4;
  // The decoder writes into our buffer, so on failure the vector frees itself as the exception
  // leaves.
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), img.pixels.data(), img.pixels.size(), stride))
    throw ImageError(fmt::format("'{}' could not be decoded as WebP", name));
  return img;
}

Image DecodeWebPAt(std::span<const std::uint8_t> bytes, int width, int height, const std::string& name) {
  if (!IsWebP(bytes)) throw ImageError(fmt::format("'{}' is not a WebP image", name));
  // The requested size is checked here because it sizes our buffer; the source size gets its own
  // check once the header is read.
  CheckSize(width, height, name);
  WebPDecoderConfig config;
  // Also fills the config with defaults, so it must precede every setting below. It fails when the
  // library's version does not match the header.
  if (!WebPInitDecoderConfig(&config)) throw ImageError("the WebP decoder does not match its header");
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
  if (status != VP8_STATUS_OK)
    throw ImageError(fmt::format("'{}' is a damaged WebP image (status {})", name, int(status)));
  if (config.input.has_animation)
    throw ImageError(fmt::format("'{}' is an animated WebP, which is not supported", name));
  CheckSize(config.input.width, config.input.height, name);
  Image img;
  img.width = width;
  img.height = height;
  img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Scaling is switched on only when the requested size differs from the source.
  config.options.use_scaling = width != config.input.width || height != config.input.height;
  config.options.scaled_width = width;
  config.options.scaled_height = height;
  config.output.colorspace = MODE_RGBA;
  // Makes the decoder write into img.pixels, which stays owned by the vector; that buffer must not
  // be resized before decoding ends.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = img.pixels.data();
  config.output.u.RGBA.stride = width * 4;
  config.output.u.RGBA.size = img.pixels.size();
  const VP8StatusCode decoded = WebPDecode(bytes.data(), bytes.size(), &config);
  // Called before the status is looked at, so the throw below leaks nothing. It does not free
  // external memory.
  WebPFreeDecBuffer(&config.output);
  if (decoded != VP8_STATUS_OK)
    throw ImageError(
        fmt::format("'{}' could not be decoded as WebP at {}x{} (status {})", name, width, height, int(decoded)));
  return img;
}

Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (!IsPng(bytes)) throw ImageError(fmt::format("'{}' is not a PNG image", name));
  if (bytes.size() > kMaxFileBytes) throw ImageError(fmt::format("'{}' is too large", name));
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads the dimensions without decoding the pixels, so the size can be refused first.
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels))
    throw ImageError(fmt::format("'{}' is a damaged PNG image: {}", name, stbi_failure_reason()));
  CheckSize(w, h, name);
  if (const char* problem = ChunkProblem(bytes))
    throw ImageError(fmt::format("'{}' is a damaged PNG image: {}", name, problem));
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used. The smart pointer frees the data even if the copy below throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4),
                                                 stbi_image_free);
  if (!data) throw ImageError(fmt::format("'{}' could not be decoded as PNG: {}", name, stbi_failure_reason()));
  Image img;
  img.width = w;
  img.height = h;
  img.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  return img;
}

Image LoadWebP(const std::filesystem::path& path) { return DecodeWebP(ReadFile(path), path.string()); }

Image LoadPng(const std::filesystem::path& path) { return DecodePng(ReadFile(path), path.string()); }

Image LoadImageFile(const std::filesystem::path& path) {
  // Read once and used for both the signature tests and the decoding; the file's extension plays
  // no part.
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  if (IsWebP(bytes)) return DecodeWebP(bytes, path.string());
  if (IsPng(bytes)) return DecodePng(bytes, path.string());
  throw ImageError(fmt::format("'{}' is neither a WebP nor a PNG image", path.string()));
}

}  // namespace engine
