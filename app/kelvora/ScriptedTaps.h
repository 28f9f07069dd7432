#pragma once
#include <vector>

#include "Options.h"
#include "engine/core/Engine.h"

// Presses the pointer at given points on given frames, as a finger would: pressed on its frame,
// released on the next; the back key the same way. Added before the window's system, so the frame's input latch sees
// it.
class ScriptedTaps final : public engine::EngineSystem {
 public:
  ScriptedTaps(std::vector<ScriptedTap> taps, std::vector<long> backKeys)
      : taps_(std::move(taps)), backKeys_(std::move(backKeys)) {}
  void OnInput() override;

 private:
  std::vector<ScriptedTap> taps_;
  std::vector<long> backKeys_;
  long frame_ = 0;
};
