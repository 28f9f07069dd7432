#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's persistent data folder: stored settings, analytics, caches.
// `--data-dir` sets it; otherwise it is $XDG_DATA_HOME/<app> (~/.local/share/<app>), the app
// naming itself at start-up.
class DataDir {
 public:
  // The folder name under the user's data home.
  static void SetAppName(std::string name);
  // Overrides the folder (empty restores the default). The folder is made on the next Get.
  static void SetDataDir(const std::filesystem::path& dir);
  // The folder, created if missing. A folder that cannot be made is logged and still returned,
  // so callers fail at their own open with their own message.
  static std::filesystem::path GetDataDir();
  // The default folder of `appName` from the environment, without creating it.
  static std::filesystem::path DefaultDataDir(std::string_view appName);
};

}  // namespace engine
