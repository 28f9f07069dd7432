/*
 * Picks the folder for the app's own data and creates it on request. An explicit override wins,
 * then an absolute XDG_DATA_HOME, then .local/share under the home folder. The override and app
 * name are process-wide and read on each call, so they should be set before the first GetDataDir.
 */
#include "engine/host/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}

std::string& AppName() {
  static std::string name;
  return name;
}

std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a stripped environment): ask the user database.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found is tested too. pw_dir points
  // into buf, and the returned path copies it before buf is freed.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

void DataDir::SetAppName(std::string name) { AppName() = std::move(name); }

// An empty path removes the override and brings the default back.
void DataDir::SetDataDir(const std::filesystem::path& dir) { Override() = dir; }

std::filesystem::path DataDir::DefaultDataDir(std::string_view appName) {
  // Relative XDG paths are invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / appName;
  return HomeDir() / ".local" / "share" / appName;
}

std::filesystem::path DataDir::GetDataDir() {
  if (Override().empty() && AppName().empty())
    spdlog::error("data dir: the app has not named itself; using the data home itself");
  std::filesystem::path dir = Override().empty() ? DefaultDataDir(AppName()) : Override();
  std::error_code ec;
  // An existing folder is not an error. On failure the path is still returned, so callers must
  // handle failing writes.
  std::filesystem::create_directories(dir, ec);
  if (ec) spdlog::error("data dir: cannot create {}: {}", dir.string(), ec.message());
  return dir;
}

}  // namespace engine
