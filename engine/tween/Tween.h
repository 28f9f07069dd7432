#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

// What a tween animates: it reads its start when the tween begins and applies progress.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  virtual void Begin() = 0;
  virtual void Apply(float progress) = 0;  // 0 = start, 1 = end; back eases go beyond
};

struct TweenData {
  std::uint32_t generation = 1;
  bool alive = false;
  bool began = false;
  bool paused = false;
  bool unscaled = false;
  bool hasTarget = false;
  ObjectId target;
  std::unique_ptr<TweenTrack> track;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;  // within the current pass
  int loops = 1;
  int pass = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
};

// Handle to a running tween. Copies are cheap; a handle to a finished tween does nothing.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // count < 0 loops forever. The count includes the first pass.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // Runs on the unscaled clock (keeps going while the game is paused).
  Tween& SetUpdate(bool unscaled);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& Pause();
  Tween& Play();

  // Jumps to the end, runs the completion once, and ends the tween.
  void Complete();
  // Ends the tween where it is; no callback runs.
  void Kill();
  bool IsActive() const;
  float duration() const;

 private:
  friend class TweenManager;
  Tween(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  TweenData* data() const;

  TweenManager* manager_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Owns every tween of the engine and advances them once per frame.
class TweenManager {
 public:
  Tween Add(std::unique_ptr<TweenTrack> track, float duration, const Object* target);
  void Tick(float scaledDelta, float unscaledDelta);
  // Kills the tweens of one target, optionally completing them first.
  int Kill(const Object* target, bool complete = false);
  void KillAll(bool complete = false);
  std::size_t activeCount() const { return active_; }

 private:
  friend class Tween;
  void Finish(std::uint32_t index, bool runCompletion);
  void Advance(std::uint32_t index, float delta);

  std::deque<TweenData> slots_;  // a deque: tweens added by callbacks never move the others
  std::vector<std::uint32_t> free_;
  std::size_t active_ = 0;
};

}  // namespace engine
