#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

// An animated GIF, composed into whole frames (disposal applied), with each frame's delay.
struct GifAnimation {
  std::vector<Image> frames;
  std::vector<float> delays;  // seconds
};

// Larger animations are refused rather than decoded: a bad file must not eat the memory. The
// frames together also stay within kMaxDecodedBytes (16 whole frames of the largest canvas).
inline constexpr int kMaxGifSide = 1024;
inline constexpr int kMaxGifFrames = 300;

// Throws ImageError naming `name` and the reason.
GifAnimation DecodeGif(std::span<const std::uint8_t> bytes, const std::string& name = "GIF data");

}  // namespace engine
