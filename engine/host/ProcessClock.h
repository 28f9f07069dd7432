#pragma once
// Header only, so that a program without the engine (the bench's bare launch) reads the clock
// the same way the game does.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#endif

namespace engine {

// Seconds since this process started, from the system's record of it (-1 when unknown).
inline double SecondsSinceProcessStart() {
#ifdef __EMSCRIPTEN__
  return emscripten_get_now() / 1000.0;  // the page's clock starts when it begins to load
#else
  // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1.0;
  const auto close = line.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i < 22) continue;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
  }
  return -1.0;
#endif
}

}  // namespace engine
