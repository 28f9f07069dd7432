/*
 * Reads JSON text files from one assets folder, addressed by relative names without their
 * extension. A name is checked before it is joined to the folder, and each failure is logged and
 * returned as an empty optional. Nothing is cached, so every load reads the file again.
 */
#include "engine/core/TextAsset.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

std::filesystem::path& assetsDir() {
  static std::filesystem::path dir = "assets";
  return dir;
}

// Only plain relative names stay inside the assets folder.
bool IsSafeResourcePath(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Checked part by part, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : path) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

}  // namespace

void SetAssetsDir(const std::filesystem::path& dir) { assetsDir() = dir.empty() ? "assets" : dir; }

std::filesystem::path AssetsDir() { return assetsDir(); }

std::optional<std::string> LoadTextAsset(std::string_view resourcePath) {
  const std::filesystem::path relative{std::string(resourcePath)};
  if (resourcePath.find('\0') != std::string_view::npos || !IsSafeResourcePath(relative)) {
    spdlog::warn("text asset '{}' refused: not a plain relative resource path", resourcePath);
    return std::nullopt;
  }
  std::filesystem::path file = assetsDir() / relative;
  // Appends instead of replacing an extension: "level.v2" becomes "level.v2.json".
  file += ".json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    spdlog::warn("text asset '{}' not found at {}", resourcePath, file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    spdlog::warn("text asset '{}' could not be read from {}", resourcePath, file.string());
    return std::nullopt;
  }
  // An empty file gives an empty string, which differs from the nullopt of a failed read.
  return std::move(text).str();
}

}  // namespace engine
