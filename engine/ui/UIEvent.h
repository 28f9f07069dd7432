#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of callbacks run in the order they were added, e.g. button->onClick.AddListener(...).
class UIEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke() const {
    // A listener may add or remove listeners; run those that were there when it fired.
    const auto now = listeners_;
    for (const auto& l : now)
      if (l) l();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine::ui
