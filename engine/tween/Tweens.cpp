/*
 * Builds tweens for numbers and for a Transform's position, rotation, scale and path. Plain values
 * go to To as a getter and setter pair, while rotations and paths use their own TweenTrack
 * classes, added to the engine's tween manager. Those tracks read their start in Begin, once the
 * delay is over, and Apply then works out the value for the given progress.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Euler rotation that keeps its angles as given, so it can turn past 360 degrees.
class EulerTrack final : public TweenTrack {
 public:
  EulerTrack(Transform& t, glm::vec3 euler, bool local, bool additive)
      : t_(t), end_(euler), local_(local), additive_(additive) {}
  void Begin() override {
    start_ = local_ ? t_.localEulerAngles() : t_.eulerAngles();
    // Turns the offset into a target, which works because a track is begun only once, not per
    // loop: start 90 plus 360 gives 450, and progress 0.5 then gives 270.
    if (additive_) end_ = start_ + end_;
  }
  void Apply(float p) override {
    const glm::vec3 e = start_ + (end_ - start_) * p;
    local_ ? t_.SetLocalEulerAngles(e) : t_.SetEulerAngles(e);
  }

 private:
  Transform& t_;
  glm::vec3 start_{0}, end_;
  bool local_, additive_;
};

// Turns straight from one orientation to the other; glm::slerp takes the shorter way round, so
// whole extra turns are lost.
class SlerpTrack final : public TweenTrack {
 public:
  SlerpTrack(Transform& t, glm::quat to, bool local) : t_(t), end_(to), local_(local) {}
  void Begin() override { start_ = local_ ? t_.localRotation() : t_.rotation(); }
  void Apply(float p) override {
    const glm::quat q = glm::slerp(start_, end_, p);
    local_ ? t_.SetLocalRotation(q) : t_.SetRotation(q);
  }

 private:
  Transform& t_;
  glm::quat start_{1, 0, 0, 0}, end_;
  bool local_;
};

// Gives each segment an equal share of progress whatever its length, so the object moves faster
// along longer ones.
class PathTrack final : public TweenTrack {
 public:
  PathTrack(Transform& t, std::vector<glm::vec3> points, PathType type)
      : t_(t), points_(std::move(points)), type_(type) {}
  // The current position becomes the first point, so At has a point to return even when no
  // waypoints were given.
  void Begin() override { points_.insert(points_.begin(), t_.position()); }
  void Apply(float p) override { t_.SetPosition(At(p)); }

 private:
  glm::vec3 At(float p) const {
    const int segments = static_cast<int>(points_.size()) - 1;
    if (segments < 1) return points_.front();
    // Progress outside 0 to 1, as the back eases produce, is held at the path's ends.
    const float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
    // With 4 segments, p = 0.6 gives x = 2.4, so i = 2 and u = 0.4; p = 1 gives x = 4, and the min
    // keeps i at 3 with u = 1.
    const int i = std::min(static_cast<int>(x), segments - 1);
    const float u = x - static_cast<float>(i);
    const glm::vec3& p1 = points_[static_cast<std::size_t>(i)];
    const glm::vec3& p2 = points_[static_cast<std::size_t>(i + 1)];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // The curve needs a neighbour on either side; at the path's ends the nearest point fills in
    // for it.
    const glm::vec3& p0 = i > 0 ? points_[static_cast<std::size_t>(i - 1)] : p1;
    const glm::vec3& p3 = i + 2 <= segments ? points_[static_cast<std::size_t>(i + 2)] : p2;
    const float u2 = u * u, u3 = u2 * u;
    // Catmull-Rom spline: u = 0 gives p1 and u = 1 gives p2, so the path passes through the
    // waypoints.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
  }

  Transform& t_;
  std::vector<glm::vec3> points_;
  PathType type_;
};

Tween RotateImpl(Transform& t, const glm::vec3& euler, float duration, RotateMode mode, bool local) {
  std::unique_ptr<TweenTrack> track;
  // Modes other than Fast keep the raw angles, and only LocalAxisAdd treats them as an offset.
  if (mode == RotateMode::Fast)
    track = std::make_unique<SlerpTrack>(t, QuatFromEuler(euler), local);
  else
    track = std::make_unique<EulerTrack>(t, euler, local, mode == RotateMode::LocalAxisAdd);
  return Tweens::Manager().Add(std::move(track), duration, &t);
}

}  // namespace

TweenManager& Tweens::Manager() { return Engine::Get().tweens(); }

Tween Tweens::Int(int from, int to, float duration, std::function<void(int)> set, const Object* target) {
  // Shared because both lambdas use the value after this function has returned. The setter rounds
  // to the nearest whole number, so 2.6 is passed on as 3 where a plain cast would give 2.
  auto value = std::make_shared<float>(static_cast<float>(from));
  return To<float>([value] { return *value; },
                   [value, set = std::move(set)](const float& v) {
                     *value = v;
                     set(static_cast<int>(std::lround(v)));
                   },
                   static_cast<float>(to), duration, target);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> set, const Object* target) {
  auto value = std::make_shared<float>(from);
  return To<float>([value] { return *value; },
                   [value, set = std::move(set)](const float& v) {
                     *value = v;
                     set(v);
                   },
                   to, duration, target);
}

Tween Tweens::Move(Transform& t, const glm::vec3& to, float duration) {
  return To<glm::vec3>([&t] { return t.position(); }, [&t](const glm::vec3& v) { t.SetPosition(v); }, to, duration, &t);
}

Tween Tweens::MoveLocal(Transform& t, const glm::vec3& to, float duration) {
  return To<glm::vec3>([&t] { return t.localPosition(); }, [&t](const glm::vec3& v) { t.SetLocalPosition(v); }, to,
                       duration, &t);
}

Tween Tweens::MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
  return To<float>([&t, axis, local] { return (local ? t.localPosition() : t.position())[axis]; },
                   [&t, axis, local](const float& v) {
                     // The position is read afresh on each step, so only this axis changes and
                     // other tweens can move the other two meanwhile.
                     glm::vec3 p = local ? t.localPosition() : t.position();
                     p[axis] = v;
                     local ? t.SetLocalPosition(p) : t.SetPosition(p);
                   },
                   to, duration, &t);
}

Tween Tweens::Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, false);
}

Tween Tweens::RotateLocal(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
  return RotateImpl(t, euler, duration, mode, true);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& to, float duration) {
  return To<glm::vec3>([&t] { return t.localScale(); }, [&t](const glm::vec3& v) { t.SetLocalScale(v); }, to, duration,
                       &t);
}

Tween Tweens::Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type) {
  return Manager().Add(std::make_unique<PathTrack>(t, std::move(waypoints), type), duration, &t);
}

int Tweens::Kill(const Object* target, bool complete) { return Manager().Kill(target, complete); }
void Tweens::KillAll(bool complete) { Manager().KillAll(complete); }

}  // namespace engine
