#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image/Image.h"

namespace content {

// A broken art mapping file (shipped content): what() names the file and the entry.
class EmojiArtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The picture of every object model: assets/emoji-art.json maps a model id to a file of the
// emoji art package installed under node_modules. Only the asset step reads the package; the game
// reads the packed pictures (ArtPack).
class EmojiArt {
 public:
  static constexpr int kPlaceholderSize = 256;

  // Reads the mapping; throws EmojiArtError when it is malformed. `nodeModules` is the folder
  // the npm packages are installed in.
  EmojiArt(const std::filesystem::path& mappingFile, const std::filesystem::path& nodeModules);

  const std::string& packageName() const { return package_; }
  // The line the credits show, and the licence text's file beside the mapping.
  const std::string& credit() const { return credit_; }
  const std::filesystem::path& licenseFile() const { return licenseFile_; }
  // Folder holding the package's pictures.
  const std::filesystem::path& artDir() const { return artDir_; }
  // Model ids in file order.
  const std::vector<int>& modelIds() const { return order_; }
  bool Has(int modelId) const { return files_.count(modelId) != 0; }
  // Full path of the model's picture; empty for an unmapped id.
  std::filesystem::path PathOf(int modelId) const;

  // A round token in a colour picked from the id, so missing kinds still tell apart.
  static engine::Image Placeholder(int modelId, int size = kPlaceholderSize);

 private:
  std::string package_;
  std::string credit_;
  std::filesystem::path licenseFile_;
  std::filesystem::path artDir_;
  std::vector<int> order_;
  std::unordered_map<int, std::string> files_;
};

}  // namespace content
