/*
 * Picks the assets folder on the first call and keeps that answer, so later changes to the
 * environment have no effect and the returned pointer stays valid until static destruction.
 */
#include "content/Assets.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace content {
namespace {

std::string Find() {
  if (const char* env = std::getenv("KELVORA_ASSETS"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (std::filesystem::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      const std::filesystem::path candidate = dir / "share" / "kelvora";
      if (std::filesystem::is_regular_file(candidate / "art" / "index.json", ec)) return candidate.string();
      // The parent of the root is the root itself, so without this the climb would never end.
      if (dir == dir.root_path()) break;
    }
  spdlog::error("no packed assets beside {} (build them, or set KELVORA_ASSETS)", exe.string());
  return "assets";
}

}  // namespace

const char* AssetsDir() {
  static const std::string dir = Find();
  return dir.c_str();
}

}  // namespace content
