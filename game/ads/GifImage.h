#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

// The animated image view of a promo tile: decodes a GIF into atlas pictures and flips the
// Image on this object through them.
class GifImage : public engine::Component {
 public:
  // Decodes and starts; `ready` runs once the first frame shows. A picture that does not
  // decode clears the view (logged). `key` names the frames in the atlas, so reloading the
  // same app replaces them.
  void Play(std::span<const std::uint8_t> bytes, const std::string& key, std::function<void()> ready = {});
  void Stop();
  void Clear();
  bool playing() const { return !frames_.empty() && playing_; }
  std::size_t frameCount() const { return frames_.size(); }

 protected:
  void Update() override;

 private:
  std::vector<const engine::ui::Sprite*> frames_;
  std::vector<float> delays_;
  std::size_t current_ = 0;
  float shownFor_ = 0;
  bool playing_ = false;
};
