#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Image.h"

namespace content {

class EmojiArt;

// A packed art folder that cannot be read: what() names the file and the reason.
class ArtPackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the asset step packs: the object models at the side their tokens are drawn, and the
// interface's pictures of the art package (by file name) at the side each is drawn largest.
inline constexpr int kModelSide = 128;
struct PackedPicture {
  const char* file;
  int side;
};
std::span<const PackedPicture> InterfacePictures();

// The packed pictures: art/index.json names each picture's place in art/pictures.pack, a run of
// WebP files already at their drawn size. A picture is read and decoded when asked for; nothing
// is kept, since its texture is the copy that lives on.
class ArtPack {
 public:
  // Reads the index of the art folder `dir`; throws ArtPackError.
  explicit ArtPack(const std::filesystem::path& dir);
  // The pack of the shipped assets; null (logged once) when it is missing or broken.
  static const ArtPack* Shipped();

  const std::string& credit() const { return credit_; }
  // Packed model ids, ascending.
  std::vector<int> modelIds() const;
  bool HasModel(int modelId) const { return models_.count(modelId) != 0; }
  // The packed size of a model's picture, known without decoding it; zero when it is not packed.
  glm::ivec2 ModelSize(int modelId) const;
  // The picture at its packed size; empty (one log line per picture) when it is not packed or
  // cannot be decoded.
  engine::Image Model(int modelId) const;
  engine::Image Picture(const std::string& file) const;

 private:
  struct Entry {
    std::uint64_t offset = 0;
    std::uint32_t bytes = 0;
    int width = 0, height = 0;
  };
  engine::Image Decode(const Entry* entry, const std::string& name) const;

  std::filesystem::path packFile_;
  std::string credit_;
  std::map<int, Entry> models_;
  std::map<std::string, Entry> pictures_;
  mutable std::set<std::string> missed_;
};

// Writes `dir`/index.json and `dir`/pictures.pack from the art package: the mapped models among
// `modelIds` and the interface pictures. Same input, same bytes. Throws ArtPackError when a
// picture cannot be read; returns the model ids that are not mapped (drawn as placeholders).
std::vector<int> WriteArtPack(const EmojiArt& art, const std::vector<int>& modelIds,
                              std::span<const PackedPicture> pictures, const std::filesystem::path& dir);

}  // namespace content
