// A headless bot that plays levels of either mode through the pointer and reports how they went, how
// long the frames took and how much memory the run needed. It checks the game's rules as it
// plays and stops with exit code 3 when one breaks.
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "Bot.h"
#include "Report.h"
#include "SimOptions.h"
#include "headless/GameHarness.h"

namespace {

// Frame times in whole microseconds, up to 100 ms (longer ones land in the last bucket).
class FrameTimes {
 public:
  // Frames longer than this are the physics ones: a heap forming, falling or pushed.
  static constexpr double kSlow = 250e-6;

  void Add(double seconds) {
    const auto us = static_cast<std::size_t>(seconds * 1e6);
    ++buckets_[std::min(us, buckets_.size() - 1)];
    ++count_;
    total_ += seconds;
    if (seconds > kSlow) ++slowCount_, slowTotal_ += seconds;
    if (seconds > max_) max_ = seconds;
  }
  // The time below which a share `q` of the frames took, in microseconds.
  double Percentile(double q) const {
    const auto wanted = static_cast<unsigned long long>(q * static_cast<double>(count_));
    unsigned long long seen = 0;
    for (std::size_t us = 0; us < buckets_.size(); ++us) {
      seen += buckets_[us];
      if (seen > wanted) return static_cast<double>(us) + 0.5;
    }
    return static_cast<double>(buckets_.size());
  }
  unsigned long long count() const { return count_; }
  double max() const { return max_; }
  double total() const { return total_; }  // seconds spent inside frames
  unsigned long long slowCount() const { return slowCount_; }
  double slowTotal() const { return slowTotal_; }

 private:
  std::vector<unsigned long long> buckets_ = std::vector<unsigned long long>(100000, 0);
  unsigned long long count_ = 0, slowCount_ = 0;
  double max_ = 0.0, total_ = 0.0, slowTotal_ = 0.0;
};

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

void PrintLevel(int mode, const LevelResult& r) {
  std::printf("mode %d level %4d  %-4s %-5s  left %3ds  picks %3d  merges %3d  taps %3d\n", mode, r.level,
              r.won ? "won" : "lost", r.won ? "" : r.lostBy.c_str(), r.secondsLeft, r.picks, r.merges, r.taps);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!parsed) {
    std::fprintf(stderr, "kelvora-sim: %s\n%s", error.c_str(), SimUsage());
    return 2;
  }
  const SimOptions& o = *parsed;
  if (o.help) {
    std::fputs(SimUsage(), stdout);
    return 0;
  }
  spdlog::set_level(spdlog::level::err);  // the game's chatter would drown the report

  FrameTimes frames;
  int played = 0, won = 0;
  WinTable perLevel;  // mode -> level -> (won, played)
  const std::vector<int> modes = o.mode == SimOptions::kBoth ? std::vector<int>{1, 2} : std::vector<int>{o.mode};
  double gameSeconds = 0.0;
  const auto start = std::chrono::steady_clock::now();
  try {
    for (int run = 0; run < o.repeat; ++run) {
      GameHarness::Options ho;
      ho.seed = o.seed + static_cast<std::uint64_t>(run);
      ho.dt = o.dt;
      GameHarness game(ho);
      game.SetFrameObserver([&frames](double s) { frames.Add(s); });
      Bot bot(game, o, ho.seed * 7919 + 1);
      for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (int mode : modes) {
          const LevelResult r = mode == 1 ? bot.PlayHeap(level) : bot.Play(level);
          ++played;
          won += r.won ? 1 : 0;
          gameSeconds += r.gameSeconds;
          auto& [w, p] = perLevel[mode][level];
          w += r.won ? 1 : 0;
          ++p;
          if (!o.quiet) PrintLevel(mode, r);
        }
    }
  } catch (const InvariantBroken& e) {
    std::fprintf(stderr, "kelvora-sim: INVARIANT BROKEN: %s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora-sim: %s\n", e.what());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (o.repeat > 1 && !o.quiet) {
    std::printf("win rate per level over %d plays:\n", o.repeat);
    for (const auto& [mode, levels] : perLevel)
      for (const auto& [level, wp] : levels)
        std::printf("mode %d level %4d  %5.1f%%\n", mode, level, 100.0 * wp.first / wp.second);
  }
  if (!o.report.empty() && !WriteWinRateSvg(o.report, perLevel)) {
    std::fprintf(stderr, "kelvora-sim: could not write %s\n", o.report.c_str());
    return 1;
  }
  std::printf("levels %d  won %d  lost %d  win rate %.1f%%\n", played, won, played - won,
              played ? 100.0 * won / played : 0.0);
  std::printf("frames %llu (dt %.4f s)  frame time p50 %.1f us  p99 %.1f us  max %.1f us\n", frames.count(),
              static_cast<double>(o.dt), frames.Percentile(0.5), frames.Percentile(0.99), frames.max() * 1e6);
  // Every frame stepped counts as game time: level starts and the waits after decisions too.
  const double stepped = static_cast<double>(frames.count()) * static_cast<double>(o.dt);
  std::printf("game time %.0f s (%.0f s in levels) in %.1f s wall: %.0fx real time\n", stepped, gameSeconds, wall,
              wall > 0 ? stepped / wall : 0.0);
  // Where the wall time went: the frames, and among them the few slow ones.
  std::printf(
      "in frames %.1f s; frames over %.2f ms: %.1f%% of frames, %.1f s\n", frames.total(), FrameTimes::kSlow * 1e3,
      frames.count() ? 100.0 * static_cast<double>(frames.slowCount()) / static_cast<double>(frames.count()) : 0.0,
      frames.slowTotal());
  std::printf("peak memory %.1f MiB\n", PeakMemoryMiB());
  std::printf("invariants held\n");
  return 0;
}
