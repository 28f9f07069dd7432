#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A press and release at a point of the game view (pixels from its top-left corner) on a frame.
struct ScriptedTap {
  int x = 0, y = 0;
  long frame = 0;
};

// What the command line asked for.
struct Options {
  bool help = false;
  bool headless = false;
  bool showcase = false;
  bool autoplay = false;
  bool developer = false;
  bool bareDraw = false;  // frames through the plain shader, to measure against
  std::optional<std::uint64_t> seed;
  std::string dataDir;
  std::string configFile;  // empty: assets/config.json
  std::optional<int> level;
  int mode = 2;  // of the --level: 1 the heap, 2 the stacks
  std::string screenshot;
  std::string frameTimes;
  long frames = 0;  // 0: run until closed (windowed) / the default count (headless)
  int objects = 100;
  int width = 540, height = 960;
  std::vector<ScriptedTap> taps;
  std::vector<long> backKeys;  // frames on which the back key is pressed
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
