/*
 * Throws every paper bit from the top of the canvas, then moves each one frame by frame under
 * gravity, drag and spin. Play fills one Motion per bit and sets the age to zero, which turns
 * playing() true; Update does its work until the age reaches the lifetime, hides the bits, and
 * then stays idle until the next Play.
 */
#include "game/screens/level/GameSceneUI_Confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kGravity = -900.0f;  // canvas units per second squared
constexpr float kDrag = 1.6f;        // paper slows quickly and flutters down

}  // namespace

void ConfettiBurst::Play() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  motion_.assign(bits.size(), {});
  for (std::size_t i = 0; i < bits.size(); ++i) {
    engine::ui::RectTransform* bit = bits[i];
    // Two fountains from the top corners, aimed in and down, and a shower across the top.
    const float side = i % 3 == 0 ? -1.0f : i % 3 == 1 ? 1.0f : 0.0f;
    // With the default width of 1080, side bits start at x = -486 or 486, and shower bits anywhere
    // from -540 to 540.
    const float x = side == 0.0f ? (unit(random_) - 0.5f) * area.x : side * area.x * 0.45f;
    bit->anchoredPosition = {x, area.y * 0.5f + 40.0f};
    const float speed = 500.0f + 900.0f * unit(random_);
    // Straight down is -90 degrees. Left bits (side -1) get -65 to -20, so they fly right and
    // down; right bits get -115 to -160, the mirror image.
    const float angle = glm::radians(side == 0.0f ? -90.0f + (unit(random_) - 0.5f) * 40.0f
                                                  : -90.0f - side * (25.0f + 45.0f * unit(random_)));
    motion_[i] = {{std::cos(angle) * speed, std::sin(angle) * speed}, (unit(random_) - 0.5f) * 900.0f,
                  bit->transform().localEulerAngles()};
    bit->gameObject().SetActive(true);
  }
  age_ = 0.0f;
  gameObject().SetActive(true);
}

void ConfettiBurst::Update() {
  if (!playing()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  age_ += dt;
  // Opaque until 0.6 seconds remain: with a lifetime of 2.6, alpha is 1 up to age 2.0, 0.5 at 2.3
  // and 0 at the end.
  const float fade = std::clamp((lifetime - age_) / 0.6f, 0.0f, 1.0f);
  for (std::size_t i = 0; i < bits.size() && i < motion_.size(); ++i) {
    Motion& m = motion_[i];
    m.velocity.y += kGravity * dt;
    // The exponential makes the slowdown depend on elapsed time and not on the number of frames.
    m.velocity *= std::exp(-kDrag * dt);
    engine::ui::RectTransform* bit = bits[i];
    bit->anchoredPosition += m.velocity * dt;
    m.angles.z += m.spin * dt;
    bit->transform().SetLocalEulerAngles(m.angles);
    if (auto* image = bit->gameObject().GetComponent<engine::ui::Image>()) image->color.a = fade;
    // The age was advanced above, so this holds only in the frame that crosses the lifetime.
    if (!playing()) bit->gameObject().SetActive(false);
  }
}
