#pragma once
#include "engine/core/Component.h"

// Test key F7: asks the dispatcher for a rewarded video and toasts what came back, so every
// source can be tried by hand in the window.
class RewardTestKey : public engine::Component {
 protected:
  void Update() override;
};
