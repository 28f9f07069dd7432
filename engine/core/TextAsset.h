#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Shipped assets are read from one folder, set once at start-up (the build's assets/ folder, or
// --assets). Until it is set the folder is "assets" in the working directory.
void SetAssetsDir(const std::filesystem::path& dir);
std::filesystem::path AssetsDir();

// The text of "<assets dir>/<resourcePath>.json", or nothing when it is missing or unreadable.
// Resource paths are relative names such as "GameData/levelList"; a path that is absolute or
// climbs out of the assets folder ("..") is refused.
std::optional<std::string> LoadTextAsset(std::string_view resourcePath);

}  // namespace engine
