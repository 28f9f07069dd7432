#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command line of kelvora-sim.
struct SimOptions {
  static constexpr int kBoth = 0;
  int mode = 2;        // 1 the heap, 2 the stacked frames, kBoth each level in both
  std::string report;  // an SVG plot of the win rate per level, when set
  int firstLevel = 1;
  int lastLevel = 40;
  std::uint64_t seed = 7;
  double randomTaps = 0.0;   // share of picks that are taps at random screen points
  float dt = 1.0f / 60.0f;   // the stepped clock's frame
  double tapInterval = 1.0;  // game seconds between two picks, as a quick player taps
  double lapses = 0.1;       // share of heap picks made at random among the objects in view
  double paceSpread = 0.3;   // each heap play's pace is the tap interval times 1 -/+ up to this
  int repeat = 1;            // plays of the whole range, each on a fresh data folder
  bool quiet = false;        // no line per level
  bool help = false;
};

// Parses the arguments (without the program name); nothing and a message in `error` when they
// are not understood.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
const char* SimUsage();
