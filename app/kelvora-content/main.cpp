// kelvora-content [assets-dir]: checks the content tables, then that the templates built from
// them serve every model id and layer kind the tables can ask for; one line per problem, exit 1
// if any.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "content/Assets.h"
#include "content/play1/EmojiTemplates_Model_1.h"
#include "content/play1/TemplateCheck_Model_1.h"
#include "content/play2/EmojiTemplates.h"
#include "content/play2/TemplateCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonContentCheck.h"
#include "game/play/PrefabSetting.h"

namespace {

// Builds the templates headless (no pictures) in a throw-away engine and checks the registry.
std::vector<std::string> CheckTemplatesOf(const JsonList& tables) {
  // The engine has to exist before the first GameObject is created. The returned lines are strings
  // of their own, so they outlive the engine and its objects.
  engine::Engine engine;
  engine::GameObject* holder = engine::GameObject::Create("PrefabSetting");
  auto* setting = holder->AddComponent<PrefabSetting>();
  content::Model2TemplateOptions options;
  options.pictures = false;
  content::FillPrefabSetting(*setting, options);
  content::FillModel1Templates(*setting, {false});
  // A clash of ids ends this check with a single line, so neither check below runs on a registry
  // where one id means two templates.
  if (!setting->InitializeEmojiDictionary()) return {"two templates share an id; see the log line above"};
  std::vector<std::string> problems = CheckTemplates(tables, *setting);
  // Both checks feed one list, so a single run shows the problems of both models.
  for (std::string& line : CheckModel1Templates(tables, *setting)) problems.push_back(std::move(line));
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  // Asking for help is a success and gives exit 0, while a call with more than one argument, such
  // as "a b", prints the same text but gives 2.
  if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))) {
    std::fprintf(stderr, "usage: kelvora-content [assets-dir]\n"
                         "Checks assets-dir/GameData/*.json (default: the build's assets folder) and the\n"
                         "templates built from them. Prints one line per problem and exits 1 when there is any.\n");
    return argc > 2 ? 2 : 0;
  }
  const std::filesystem::path dir =
      argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(content::AssetsDir());
  // Exit 2 marks a call that could not be carried out, as opposed to 1 for problems found in the
  // content.
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "kelvora-content: %s is not a folder\n", dir.string().c_str());
    return 2;
  }
  spdlog::set_level(spdlog::level::err);  // missing assets are reported below, once
  // Neither check.Run() nor ReadJsonList() is given the folder, so it has to be set before both.
  engine::SetAssetsDir(dir);
  JsonContentCheck check;
  const auto problems = check.Run();
  // Problem lines go to stdout and the count to stderr, so stdout stays a plain list that can be
  // piped.
  for (const ContentProblem& p : problems) std::printf("%s\n", p.Text().c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "kelvora-content: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
    return 1;
  }

  std::vector<std::string> missing;
  // A throw while reading the tables or building templates becomes one more problem line, so it is
  // printed, counted and ends in exit 1 like the others.
  try {
    JsonList tables;
    tables.ReadJsonList();
    missing = CheckTemplatesOf(tables);
  } catch (const std::exception& e) {
    missing.push_back(std::string("templates could not be built: ") + e.what());
  }
  for (const std::string& line : missing) std::printf("%s\n", line.c_str());
  if (!missing.empty()) {
    std::fprintf(stderr, "kelvora-content: %zu template problem%s\n", missing.size(), missing.size() == 1 ? "" : "s");
    return 1;
  }
  std::printf("kelvora-content: %s: %zu tables clean, every model id (both modes) and layer kind has its template\n",
              dir.string().c_str(), JsonList::kTables.size());
  return 0;
}
