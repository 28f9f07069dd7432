#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A decoded picture: RGBA, 8 bits a channel, rows from the top, not premultiplied.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 Pixel(int x, int y) const;
  void SetPixel(int x, int y, glm::u8vec4 rgba);
  static Image Filled(int width, int height, glm::u8vec4 rgba);
};

// Why a picture could not be loaded; what() names the file and the reason.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Larger pictures are refused rather than decoded (a small bad file must not eat the memory
// or the time): at most this long a side, and at most this many bytes of decoded pixels, all the
// frames of an animation together.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxDecodedBytes = 64u << 20;

// `name` only labels error messages.
Image DecodeWebP(std::span<const std::uint8_t> bytes, const std::string& name = "WebP data");
Image DecodePng(std::span<const std::uint8_t> bytes, const std::string& name = "PNG data");
// Decodes straight to width x height (scaled while decoding), so a large picture drawn small
// never exists at full size in memory.
Image DecodeWebPAt(std::span<const std::uint8_t> bytes, int width, int height, const std::string& name = "WebP data");
Image LoadWebP(const std::filesystem::path& path);
Image LoadPng(const std::filesystem::path& path);
// By the file's signature: WebP or PNG.
Image LoadImageFile(const std::filesystem::path& path);

}  // namespace engine
