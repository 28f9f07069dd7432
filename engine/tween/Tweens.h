#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
  Fast,           // shortest way to the target rotation
  FastBeyond360,  // turns through the Euler values as given, so 720 means two full turns
  LocalAxisAdd,   // adds the Euler values to the current ones (relative, beyond 360)
};

enum class PathType { Linear, CatmullRom };

// A value between two ends; T needs +, - and * float (float, glm vectors, colours).
template <class T>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(std::function<T()> get, std::function<void(const T&)> set, T end, bool relative)
      : get_(std::move(get)), set_(std::move(set)), end_(end), relative_(relative) {}
  void Begin() override {
    start_ = get_();
    if (relative_) end_ = start_ + end_;
  }
  void Apply(float p) override { set_(start_ + (end_ - start_) * p); }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T start_{};
  T end_;
  bool relative_;
};

// Builders for the tweens the game uses. `target` ties a tween's life to an object:
// destroying the object ends the tween silently, and Kill(target) finds it.
class Tweens {
 public:
  template <class T>
  static Tween To(std::function<T()> get, std::function<void(const T&)> set, T end, float duration,
                  const Object* target = nullptr, bool relative = false) {
    return Manager().Add(std::make_unique<ValueTrack<T>>(std::move(get), std::move(set), end, relative), duration,
                         target);
  }
  // Counts from `from` to `to`, rounding to whole numbers.
  static Tween Int(int from, int to, float duration, std::function<void(int)> set, const Object* target = nullptr);
  static Tween Float(float from, float to, float duration, std::function<void(float)> set,
                     const Object* target = nullptr);

  static Tween Move(Transform& t, const glm::vec3& to, float duration);
  static Tween MoveLocal(Transform& t, const glm::vec3& to, float duration);
  // One axis (0 = x, 1 = y, 2 = z), world or local.
  static Tween MoveAxis(Transform& t, int axis, float to, float duration, bool local = false);
  static Tween Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform& t, const glm::vec3& to, float duration);
  static Tween Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }
  static Tween Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type = PathType::Linear);

  static int Kill(const Object* target, bool complete = false);
  static void KillAll(bool complete = false);
  static TweenManager& Manager();
};

}  // namespace engine
