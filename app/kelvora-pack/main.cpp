// kelvora-pack MAPPING NODE_MODULES MODEL_TABLE OUT_DIR: the build's asset step. Packs the pictures
// of the models in MODEL_TABLE and the interface's pictures from the npm art package, at their
// drawn sizes, into OUT_DIR/index.json and OUT_DIR/pictures.pack. Same input, same bytes.
// kelvora-pack --icon PICTURE SIDE OUT.png: the desktop icon, a package picture at SIDE pixels.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/art/ArtPack.h"
#include "content/art/EmojiArt.h"
#include "engine/image/Image.h"
#include "engine/render/Screenshot.h"

namespace {

int Icon(const char* picture, const char* side, const char* out) {
  std::ifstream in(picture, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const int n = std::atoi(side);
  try {
    const engine::Image icon = engine::DecodeWebPAt(bytes, n, n, picture);
    std::string error;
    if (engine::WritePng(out, {icon.width, icon.height, icon.pixels}, &error)) return 0;
    std::fprintf(stderr, "kelvora-pack: %s\n", error.c_str());
  } catch (const engine::ImageError& e) {
    std::fprintf(stderr, "kelvora-pack: %s\n", e.what());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--icon") return Icon(argv[2], argv[3], argv[4]);
  if (argc != 5) {
    std::fprintf(stderr, "usage: kelvora-pack MAPPING NODE_MODULES MODEL_TABLE OUT_DIR\n"
                         "       kelvora-pack --icon PICTURE SIDE OUT.png\n");
    return 2;
  }
  try {
    const content::EmojiArt art(argv[1], argv[2]);
    std::ifstream in(argv[3]);
    std::vector<int> ids;
    for (const nlohmann::json& model : nlohmann::json::parse(in)) ids.push_back(model.at("id").get<int>());
    const std::vector<int> unmapped = content::WriteArtPack(art, ids, content::InterfacePictures(), argv[4]);
    for (int id : unmapped)
      std::fprintf(stderr, "kelvora-pack: model %d has no picture; it is drawn as a placeholder\n", id);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
