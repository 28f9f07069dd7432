/*
 * Runs tweens kept in reusable slots and reached through handles of index and generation. Tick
 * passes scaled or unscaled time to Advance, which uses up the delay, begins the track, counts
 * passes, applies eased progress and, at the end, calls Finish. Finish frees the slot and raises
 * its generation, so older handles get null from data() and their calls do nothing. Complete and
 * Kill on a handle go through Finish as well.
 */
#include "engine/tween/Tween.h"

#include <utility>

namespace engine {

TweenData* Tween::data() const {
  if (!manager_ || index_ >= manager_->slots_.size()) return nullptr;
  TweenData& d = manager_->slots_[index_];
  return d.alive && d.generation == generation_ ? &d : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* d = data()) d->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* d = data()) {
    // A count of 0 is taken as one pass; a negative one never meets the loops > 0 test in Advance
    // and so repeats.
    d->loops = count == 0 ? 1 : count;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto* d = data()) d->delay = seconds;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (auto* d = data()) d->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* d = data()) d->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* d = data()) d->onUpdate = std::move(callback);
  return *this;
}
Tween& Tween::Pause() {
  if (auto* d = data()) d->paused = true;
  return *this;
}
Tween& Tween::Play() {
  if (auto* d = data()) d->paused = false;
  return *this;
}

void Tween::Complete() {
  TweenData* d = data();
  if (!d) return;
  // A tween still in its delay has not read its start yet, and Apply needs it.
  if (!d->began) {
    d->began = true;
    d->track->Begin();
  }
  // An even yoyo count ends on a return pass: 2 loops go out and back, so the end state is
  // progress 0.
  const bool backToStart = d->loopType == LoopType::Yoyo && d->loops > 0 && d->loops % 2 == 0;
  d->track->Apply(backToStart ? 0.0f : 1.0f);
  manager_->Finish(index_, true);
}

void Tween::Kill() {
  if (data()) manager_->Finish(index_, false);
}

bool Tween::IsActive() const { return data() != nullptr; }

float Tween::duration() const {
  const TweenData* d = data();
  return d ? d->duration : 0.0f;
}

Tween TweenManager::Add(std::unique_ptr<TweenTrack> track, float duration, const Object* target) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  TweenData& d = slots_[index];
  // The generation outlives the reset, otherwise a handle to the slot's former tween could match
  // the new one.
  const std::uint32_t generation = d.generation;
  d = TweenData{};
  d.generation = generation;
  d.alive = true;
  d.track = std::move(track);
  d.duration = duration < 0 ? 0 : duration;
  if (target) {
    d.hasTarget = true;
    d.target = target->id();
  }
  ++active_;
  return Tween(this, index, generation);
}

void TweenManager::Finish(std::uint32_t index, bool runCompletion) {
  TweenData& d = slots_[index];
  if (!d.alive) return;
  // The callback is moved out and called last, when the slot is already free, since it may add a
  // tween that takes this very slot.
  std::function<void()> done = runCompletion ? std::move(d.onComplete) : nullptr;
  d.alive = false;
  ++d.generation;
  d.track.reset();
  d.onComplete = nullptr;
  d.onUpdate = nullptr;
  free_.push_back(index);
  --active_;
  if (done) done();
}

void TweenManager::Advance(std::uint32_t index, float delta) {
  TweenData& d = slots_[index];
  if (d.hasTarget && !Object::IsAlive(d.target)) {
    Finish(index, false);  // the target is gone: die quietly
    return;
  }
  if (d.paused) return;
  if (!d.began) {
    if (d.delay > 0) {
      d.delay -= delta;
      if (d.delay > 0) return;
      // Time beyond the delay counts for the tween: a delay of 0.1 and a delta of 0.25 leave 0.15.
      delta = -d.delay;
      d.delay = 0;
    }
    d.began = true;
    d.track->Begin();
  }
  d.elapsed += delta;
  bool finished = false;
  if (d.duration <= 0) {
    finished = true;
  } else {
    // A long frame can cover several passes: duration 1, 3 loops and elapsed 2.5 come out as pass
    // 2 with elapsed 0.5.
    while (d.elapsed >= d.duration) {
      if (d.loops > 0 && d.pass + 1 >= d.loops) {
        finished = true;
        break;
      }
      d.elapsed -= d.duration;
      ++d.pass;
    }
  }
  float t = finished ? 1.0f : d.elapsed / (d.duration > 0 ? d.duration : 1.0f);
  // Mirrored before easing, so the way back retraces the same curve.
  if (d.loopType == LoopType::Yoyo && d.pass % 2 == 1) t = 1.0f - t;
  d.track->Apply(Evaluate(d.ease, t));
  const std::uint32_t generation = d.generation;
  if (d.onUpdate) {
    auto update = d.onUpdate;  // the callback may kill this tween
    update();
  }
  // Checking alive is not enough: after a kill in the callback the slot may hold a new tween,
  // which only the generation tells apart.
  if (finished && d.alive && d.generation == generation) Finish(index, true);
}

void TweenManager::Tick(float scaledDelta, float unscaledDelta) {
  // Slots appended by callbacks lie beyond n and wait for the next tick.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TweenData& d = slots_[i];
    if (!d.alive) continue;
    Advance(static_cast<std::uint32_t>(i), d.unscaled ? unscaledDelta : scaledDelta);
  }
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    TweenData& d = slots_[i];
    if (!d.alive || !d.hasTarget || !(d.target == target->id())) continue;
    Tween handle(this, static_cast<std::uint32_t>(i), d.generation);
    complete ? handle.Complete() : handle.Kill();
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].alive) {
      Tween handle(this, static_cast<std::uint32_t>(i), slots_[i].generation);
      complete ? handle.Complete() : handle.Kill();
    }
}

}  // namespace engine
