/*
 * Plays a GIF by decoding all its frames up front and swapping sprites in Update. `frames_` and
 * `delays_` grow together, so one index serves both.
 */
#include "game/ads/GifImage.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/image/Gif.h"
#include "engine/ui/SpriteAtlas.h"

void GifImage::Play(std::span<const std::uint8_t> bytes, const std::string& key, std::function<void()> ready) {
  Clear();
  try {
    engine::GifAnimation anim = engine::DecodeGif(bytes, key);
    for (std::size_t i = 0; i < anim.frames.size(); ++i) {
      const engine::ui::Sprite* s =
          engine::ui::SpriteAtlas::Instance().Add(key + "#" + std::to_string(i), anim.frames[i]);
      // Frames added before a refused one still play, as a shorter loop.
      if (!s) break;
      frames_.push_back(s);
      delays_.push_back(anim.delays[i]);
    }
  } catch (const engine::ImageError& e) {
    spdlog::info("animated icon: {}", e.what());
  }
  // Reached with no frames when decoding failed; the view stays cleared and `ready` is not called.
  if (frames_.empty()) return;
  playing_ = true;
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    image->SetSprite(frames_[0]);
    image->SetEnabled(true);
  }
  if (ready) ready();
}

// Keeps the current frame on the Image, whereas Clear removes it.
void GifImage::Stop() { playing_ = false; }

void GifImage::Clear() {
  frames_.clear();
  delays_.clear();
  current_ = 0;
  shownFor_ = 0;
  playing_ = false;
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    image->SetSprite(static_cast<const engine::ui::Sprite*>(nullptr));
    image->SetEnabled(false);  // an empty view shows nothing
  }
}

void GifImage::Update() {
  // Also rules out an empty list, which would break the index and the modulo below.
  if (!playing()) return;
  shownFor_ += engine::Time::unscaledDeltaTime();
  if (shownFor_ < delays_[current_]) return;
  // Leftover time is dropped and one update advances one frame at most: with a 0.1 s delay, a 0.25
  // s update still moves a single frame.
  shownFor_ = 0;
  current_ = (current_ + 1) % frames_.size();
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) image->SetSprite(frames_[current_]);
}
