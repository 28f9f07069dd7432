/*
 * Packs pictures into one file and reads them back. When writing, each picture is scaled, encoded
 * as WebP and appended to pictures.pack, while index.json records its offset, byte count and pixel
 * size. When reading, the constructor loads only the index, and a picture is read and decoded each
 * time it is asked for. A bad index throws ArtPackError, which the shared instance turns into
 * null; a picture that is missing or broken gives an empty image and a logged warning.
 */
#include "content/art/ArtPack.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/Assets.h"
#include "content/art/EmojiArt.h"

namespace content {
namespace {

// Written into the index and compared for equality on loading, so a change to the layout needs a
// new number here for old packs to be refused.
constexpr int kFormat = 1;
// Lossy colour with lossless alpha: the outlines stay exact, the pack stays small.
constexpr float kQuality = 92.0f;

// The name is both the path under the art folder and the key that Picture() looks up, so callers
// must give it exactly, extension included. The number is the limit for the longer side in pixels.
constexpr PackedPicture kInterface[] = {
    // HUD and booster icons (drawn up to 150 reference units).
    {"1f446.webp", 256},
    {"1f447.webp", 256},
    {"2b50.webp", 256},
    {"2744-fe0f.webp", 256},
    {"1fa99.webp", 256},
    {"1f3c5.webp", 256},
    {"1f512.webp", 256},
    {"1f504.webp", 256},
    {"1f9f2.webp", 256},
    {"21a9-fe0f.webp", 256},
    {"26a1.webp", 256},
    {"2795.webp", 256},
    {"23f1-fe0f.webp", 256},
    {"1f3a5.webp", 256},
    {"26c8-fe0f.webp", 256},
    // Panels: the start, home, shop and level-end faces and icons.
    {"2764-fe0f.webp", 256},
    {"1f60d.webp", 256},
    {"1f973.webp", 256},
    {"1f929.webp", 256},
    {"1f625.webp", 256},
    {"1f600.webp", 256},
    {"1f60e.webp", 256},
    {"267e-fe0f.webp", 128},
    {"1f381.webp", 128},
    {"1f3c6.webp", 128},
    {"1f525.webp", 128},
    // The home's settings gear and the rewards' clock.
    {"2699-fe0f.webp", 128},
    {"23f0.webp", 256},
};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ArtPackError(fmt::format("cannot read '{}'", file.string()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture scaled (never up) so its longer side is `side`, as WebP bytes.
std::vector<std::uint8_t> PackPicture(const std::filesystem::path& file, int side) {
  std::vector<std::uint8_t> source = ReadAll(file);
  try {
    engine::Image full = engine::LoadImageFile(file);
    if (std::max(full.width, full.height) > side) {
      // PNG sources go through a lossless WebP so the decoder's scaler does every resize.
      if (file.extension() != ".webp") {
        std::uint8_t* out = nullptr;
        const std::size_t n = WebPEncodeLosslessRGBA(full.pixels.data(), full.width, full.height, full.width * 4, &out);
        // The encoder allocates its output, so the bytes are copied out and the buffer goes back
        // through WebPFree.
        source.assign(out, out + n);
        WebPFree(out);
      }
      // Both sides use one scale and round to the nearest pixel: 512x300 with a side of 256
      // becomes 256x150. The minimum of 1 keeps very thin pictures: 1000x1 would otherwise round
      // to a height of 0.
      const float scale = static_cast<float>(side) / static_cast<float>(std::max(full.width, full.height));
      full = engine::DecodeWebPAt(source, std::max(1, static_cast<int>(full.width * scale + 0.5f)),
                                  std::max(1, static_cast<int>(full.height * scale + 0.5f)), file.string());
    }
    // Pictures that needed no scaling are encoded again too, so the whole pack has the same
    // quality setting. The row stride is width * 4, as the RGBA rows have no padding.
    std::uint8_t* out = nullptr;
    const std::size_t n = WebPEncodeRGBA(full.pixels.data(), full.width, full.height, full.width * 4, kQuality, &out);
    if (n == 0) throw ArtPackError(fmt::format("cannot encode '{}'", file.string()));
    std::vector<std::uint8_t> bytes(out, out + n);
    WebPFree(out);
    return bytes;
  } catch (const engine::ImageError& e) {
    // Load and decode errors become ArtPackError, so callers have one type to catch.
    throw ArtPackError(e.what());
  }
}

}  // namespace

std::span<const PackedPicture> InterfacePictures() { return kInterface; }

// Does not open pictures.pack, so a missing pack shows only when the first picture is decoded.
ArtPack::ArtPack(const std::filesystem::path& dir) : packFile_(dir / "pictures.pack") {
  const std::filesystem::path indexFile = dir / "index.json";
  std::ifstream in(indexFile);
  if (!in) throw ArtPackError(fmt::format("cannot open the art index '{}'", indexFile.string()));
  try {
    const nlohmann::json doc = nlohmann::json::parse(in);
    if (doc.at("format").get<int>() != kFormat)
      throw ArtPackError(fmt::format("'{}' is of another format; rebuild the assets", indexFile.string()));
    // The credit may be absent; the fields read with at() are required and throw when missing.
    credit_ = doc.value("credit", std::string());
    const auto read = [](const nlohmann::json& e) {
      return Entry{e.at("offset").get<std::uint64_t>(), e.at("bytes").get<std::uint32_t>(), e.at("width").get<int>(),
                   e.at("height").get<int>()};
    };
    // JSON object keys are strings, so model ids are turned back into numbers; stoi reports a key
    // that is no number as invalid_argument, caught below.
    for (const auto& [id, e] : doc.at("models").items()) models_[std::stoi(id)] = read(e);
    for (const auto& [file, e] : doc.at("pictures").items()) pictures_[file] = read(e);
  } catch (const nlohmann::json::exception& e) {
    throw ArtPackError(fmt::format("'{}' is not a valid art index: {}", indexFile.string(), e.what()));
  } catch (const std::invalid_argument&) {
    throw ArtPackError(fmt::format("'{}' names a model by something other than a number", indexFile.string()));
  }
}

// Loaded on the first call and kept for the run. A failure is kept as well: it is logged once and
// each later call returns null, so callers must check.
const ArtPack* ArtPack::Shipped() {
  static const std::unique_ptr<ArtPack> pack = []() -> std::unique_ptr<ArtPack> {
    try {
      return std::make_unique<ArtPack>(std::filesystem::path(AssetsDir()) / "art");
    } catch (const ArtPackError& e) {
      spdlog::error("packed art unavailable: {}", e.what());
      return nullptr;
    }
  }();
  return pack.get();
}

std::vector<int> ArtPack::modelIds() const {
  std::vector<int> ids;
  for (const auto& [id, entry] : models_) ids.push_back(id);
  return ids;
}

// Answers from the index without decoding; an unknown id gives (0, 0).
glm::ivec2 ArtPack::ModelSize(int modelId) const {
  const auto it = models_.find(modelId);
  return it == models_.end() ? glm::ivec2(0) : glm::ivec2(it->second.width, it->second.height);
}

engine::Image ArtPack::Model(int modelId) const {
  // An unknown id goes on as a null entry, so it takes the same warning and empty result as a
  // picture that fails to decode.
  const auto it = models_.find(modelId);
  return Decode(it == models_.end() ? nullptr : &it->second, fmt::format("model {}", modelId));
}

engine::Image ArtPack::Picture(const std::string& file) const {
  const auto it = pictures_.find(file);
  return Decode(it == pictures_.end() ? nullptr : &it->second, file);
}

// Opens the pack afresh for each picture. The errors thrown here are caught below, and the caller
// sees only an empty image.
engine::Image ArtPack::Decode(const Entry* entry, const std::string& name) const {
  try {
    if (!entry) throw ArtPackError("not packed");
    std::ifstream in(packFile_, std::ios::binary);
    std::vector<std::uint8_t> bytes(entry->bytes);
    if (!in.seekg(static_cast<std::streamoff>(entry->offset)) ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      throw ArtPackError(fmt::format("cannot read {}", packFile_.string()));
    engine::Image image = engine::DecodeWebP(bytes, name);
    // ModelSize() reports the index's numbers, so a picture that disagrees with them is refused;
    // this also catches an index and a pack from different builds when the sizes differ.
    if (image.width != entry->width || image.height != entry->height) throw ArtPackError("its size is not the index's");
    return image;
  } catch (const std::exception& e) {
    // insert() reports true only for a new name, so a picture asked for every frame is logged
    // once.
    if (missed_.insert(name).second) spdlog::warn("packed art: {} unavailable ({})", name, e.what());
  }
  return {};
}

// Returns the ids that have no picture, sorted and without repeats; they are skipped, not treated
// as errors. The pack is built in memory, so a picture that fails to encode throws before either
// output file is touched.
std::vector<int> WriteArtPack(const EmojiArt& art, const std::vector<int>& modelIds,
                              std::span<const PackedPicture> pictures, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::vector<std::uint8_t> pack;
  nlohmann::json index = {{"format", kFormat}, {"credit", art.credit()}};
  const auto add = [&](nlohmann::json& slot, const std::filesystem::path& file, int side) {
    const std::vector<std::uint8_t> bytes = PackPicture(file, side);
    int width = 0, height = 0;
    WebPGetInfo(bytes.data(), bytes.size(), &width, &height);
    // The offset is the pack's size before this picture is appended: after a first picture of 1000
    // bytes, the second starts at 1000. Width and height come from the encoded bytes, since a
    // small source stays below `side`.
    slot = {{"offset", pack.size()}, {"bytes", bytes.size()}, {"width", width}, {"height", height}};
    pack.insert(pack.end(), bytes.begin(), bytes.end());
  };
  std::vector<int> ids = modelIds, unmapped;
  // unique() removes only neighbouring repeats, so the sort must come first: {7, 3, 7} becomes {3,
  // 7}.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // Set even if no model follows, because the constructor requires the key to be there.
  index["models"] = nlohmann::json::object();
  for (int id : ids) {
    if (!art.Has(id)) {
      unmapped.push_back(id);
      continue;
    }
    add(index["models"][std::to_string(id)], art.PathOf(id), kModelSide);
  }
  index["pictures"] = nlohmann::json::object();
  for (const PackedPicture& p : pictures) add(index["pictures"][p.file], art.artDir() / p.file, p.side);

  // Written aside and moved in, so an interrupted build never leaves half a pack.
  const auto write = [&](const std::string& name, const auto& data) {
    const std::filesystem::path tmp = dir / (name + ".part");
    // The stream is a temporary, closed and flushed at the end of this statement, before the
    // rename.
    std::ofstream(tmp, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    std::filesystem::rename(tmp, dir / name);
  };
  write("pictures.pack", pack);
  write("index.json", index.dump(1) + "\n");
  return unmapped;
}

}  // namespace content
