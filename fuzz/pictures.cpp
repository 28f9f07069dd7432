// Feeds arbitrary bytes to each picture decoder (GIF, PNG, WebP), as a hostile download or a
// damaged cache would. A bad picture must end in an ImageError, never in a crash, and whatever
// decodes must be whole and within the decode budget.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image/Gif.h"
#include "engine/image/Image.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckImage(const engine::Image& img, int maxSide) {
  Require(img.width > 0 && img.height > 0 && img.width <= maxSide && img.height <= maxSide);
  Require(img.pixels.size() == static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
  Require(img.pixels.size() <= engine::kMaxDecodedBytes);
}

template <class F>
void Decode(F decode) {
  try {
    decode();
  } catch (const engine::ImageError&) {
    // Expected for most inputs.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Decode([&] {
    const engine::GifAnimation anim = engine::DecodeGif(bytes);
    Require(!anim.frames.empty() && anim.frames.size() == anim.delays.size());
    Require(static_cast<int>(anim.frames.size()) <= engine::kMaxGifFrames);
    Require(anim.frames.size() * anim.frames[0].pixels.size() <= engine::kMaxDecodedBytes);
    for (const engine::Image& frame : anim.frames) {
      CheckImage(frame, engine::kMaxGifSide);
      Require(frame.width == anim.frames[0].width && frame.height == anim.frames[0].height);
    }
  });
  Decode([&] { CheckImage(engine::DecodePng(bytes), engine::kMaxImageSide); });
  Decode([&] { CheckImage(engine::DecodeWebP(bytes), engine::kMaxImageSide); });
  return 0;
}
