// kelvora-content [assets-dir]: checks the content tables; one line per problem, exit 1 if any.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include <spdlog/spdlog.h>

#include "content/Assets.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonContentCheck.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))) {
    std::fprintf(stderr, "usage: kelvora-content [assets-dir]\n"
                         "Checks assets-dir/GameData/*.json (default: the build's assets folder).\n"
                         "Prints one line per problem and exits 1 when there is any.\n");
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path dir = argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(content::AssetsDir());
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "kelvora-content: %s is not a folder\n", dir.string().c_str());
    return 2;
  }
  spdlog::set_level(spdlog::level::err);  // missing assets are reported below, once
  engine::SetAssetsDir(dir);
  JsonContentCheck check;
  const auto problems = check.Run();
  for (const ContentProblem& p : problems) std::printf("%s\n", p.Text().c_str());
  if (problems.empty()) {
    std::printf("kelvora-content: %s: %zu tables clean\n", dir.string().c_str(), JsonList::kTables.size());
    return 0;
  }
  std::fprintf(stderr, "kelvora-content: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
  return 1;
}
