/*
 * Plays keyframed poses onto an object's local transform. Play looks a clip up by name and applies
 * its pose at time 0 at once; each later Update advances the clock, samples the clip and writes
 * just the channels it animates. current_ doubles as the playing flag, so Stop and the end of a
 * one-shot clip only clear it, and the last pose stays.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

AnimationClip::Key AnimationClip::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // The early returns leave t strictly between the first and last key, so both neighbours exist.
  // With keys at 0, 1 and 3, t = 2 gives lo = 1, hi = 3 and f = 0.5.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = std::max(1e-6f, hi->time - lo->time);
  const float f = (t - lo->time) / span;
  Key k;
  k.time = t;
  k.position = glm::mix(lo->position, hi->position, f);
  k.euler = glm::mix(lo->euler, hi->euler, f);
  k.scale = glm::mix(lo->scale, hi->scale, f);
  return k;
}

void Animation::AddClip(const std::string& name, AnimationClip clip) { clips_[name] = std::move(clip); }

bool Animation::Play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    spdlog::warn("Animation on '{}' has no clip '{}'", gameObject().name(), name);
    return false;
  }
  current_ = name;
  time_ = 0;
  Apply(it->second, 0);
  return true;
}

void Animation::Stop() { current_.clear(); }

void Animation::Apply(const AnimationClip& clip, float t) {
  const AnimationClip::Key k = clip.Sample(t);
  if (clip.animatePosition) transform().SetLocalPosition(k.position);
  if (clip.animateRotation) transform().SetLocalEulerAngles(k.euler);
  if (clip.animateScale) transform().SetLocalScale(k.scale);
}

void Animation::Update() {
  if (current_.empty()) return;
  const AnimationClip& clip = clips_.at(current_);
  time_ += Time::deltaTime();
  const float len = clip.length();
  if (clip.loop && len > 0) {
    // The overshoot carries over: a clip 1 s long at 0.95 plus a 0.1 step restarts at 0.05.
    time_ = std::fmod(time_, len);
  } else if (time_ >= len) {
    Apply(clip, len);
    current_.clear();
    return;
  }
  Apply(clip, time_);
}

}  // namespace engine
