/*
 * Measures the wall time from one OnInput call to the next, writes each gap out as it comes and
 * sums them up when destroyed.
 */
#include "FrameTimes.h"

#include <spdlog/spdlog.h>

#include <algorithm>

FrameTimes::FrameTimes(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
  if (!file_) spdlog::error("frame times: cannot write {}", path);
}

FrameTimes::~FrameTimes() {
  if (file_) std::fclose(file_);
  if (ms_.empty()) return;
  std::sort(ms_.begin(), ms_.end());
  // Picks from the sorted times by rank: with 150 of them, 0.99 gives index 148.
  const auto at = [this](double q) { return ms_[std::min(ms_.size() - 1, static_cast<std::size_t>(q * ms_.size()))]; };
  spdlog::info("frame times: {} frames, median {:.2f} ms, p99 {:.2f} ms", ms_.size(), at(0.5), at(0.99));
}

void FrameTimes::OnInput() {
  const auto now = std::chrono::steady_clock::now();
  // The first call has no earlier one to measure from, so it only sets the start.
  if (last_) {
    const double ms = std::chrono::duration<double, std::milli>(now - *last_).count();
    ms_.push_back(ms);
    if (file_) std::fprintf(file_, "%.3f\n", ms);
  }
  last_ = now;
}
