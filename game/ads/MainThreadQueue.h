#pragma once
#include <functional>
#include <mutex>
#include <vector>

// Work handed over from other threads (an ad network reporting a reward) to run on the main
// thread, in order, when the owner drains it in its frame.
class MainThreadQueue {
 public:
  void Enqueue(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  // Runs what was queued so far; work queued meanwhile waits for the next drain.
  void Drain() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex_);
      now.swap(work_);
    }
    for (auto& w : now) w();
  }

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
};
