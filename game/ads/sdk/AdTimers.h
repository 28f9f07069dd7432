#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace ads {

// The stand-in networks' own clock: calls due after some seconds of unscaled frame time (ads
// keep loading while the game is paused). Lives on a hidden persistent object.
class AdTimers final : public engine::Component {
 public:
  static void After(double seconds, std::function<void()> call);

 protected:
  void Update() override;

 private:
  struct Entry {
    double at;
    std::function<void()> call;
  };
  std::vector<Entry> entries_;
};

}  // namespace ads
