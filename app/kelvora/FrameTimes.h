#pragma once
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// --frame-times FILE: one line per frame with its wall time in milliseconds (start of one frame
// to the start of the next: logic, drawing and the buffer swap), and the median and the 99th
// percentile in the log when the run ends.
class FrameTimes final : public engine::EngineSystem {
 public:
  explicit FrameTimes(const std::string& path);
  ~FrameTimes() override;
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;
  void OnInput() override;

 private:
  std::FILE* file_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> last_;
  std::vector<double> ms_;
};
