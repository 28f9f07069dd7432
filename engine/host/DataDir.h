#pragma once
#include <filesystem>

namespace engine {

// The player's persistent data folder: stored settings, analytics, caches.
// `--data-dir` sets it; otherwise it is $XDG_DATA_HOME/kelvora (~/.local/share/kelvora).
class DataDir {
 public:
  // Overrides the folder (empty restores the default). The folder is made on the next Get.
  static void SetDataDir(const std::filesystem::path& dir);
  // The folder, created if missing. A folder that cannot be made is logged and still returned,
  // so callers fail at their own open with their own message.
  static std::filesystem::path GetDataDir();
  // The default folder from the environment, without creating it.
  static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
