// kelvora-pack MAPPING NODE_MODULES MODEL_TABLE OUT_DIR: the build's asset step. Packs the pictures
// of the models in MODEL_TABLE and the interface's pictures from the npm art package, at their
// drawn sizes, into OUT_DIR/index.json and OUT_DIR/pictures.pack. Same input, same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/art/ArtPack.h"
#include "content/art/EmojiArt.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: kelvora-pack MAPPING NODE_MODULES MODEL_TABLE OUT_DIR\n");
    return 2;
  }
  try {
    const content::EmojiArt art(argv[1], argv[2]);
    std::ifstream in(argv[3]);
    std::vector<int> ids;
    for (const nlohmann::json& model : nlohmann::json::parse(in)) ids.push_back(model.at("id").get<int>());
    const std::vector<int> unmapped = content::WriteArtPack(art, ids, content::InterfacePictures(), argv[4]);
    for (int id : unmapped) std::fprintf(stderr, "kelvora-pack: model %d has no picture; it is drawn as a placeholder\n", id);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
