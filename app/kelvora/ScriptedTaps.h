#pragma once
#include <vector>

#include "Options.h"
#include "engine/core/Engine.h"

// Presses the pointer at given points on given frames, as a finger would: pressed on its frame,
// released on the next. Added before the window's system, so the frame's input latch sees it.
class ScriptedTaps final : public engine::EngineSystem {
 public:
  explicit ScriptedTaps(std::vector<ScriptedTap> taps) : taps_(std::move(taps)) {}
  void OnInput() override;

 private:
  std::vector<ScriptedTap> taps_;
  long frame_ = 0;
};
