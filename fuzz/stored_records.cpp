// Feeds arbitrary bytes to the readers of stored level records and lists, as a damaged or
// hand-edited settings file would. Readers must never crash or throw, and whatever they accept
// must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"

using engine::Prefs;

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

template <class R>
void CheckRecord(const std::optional<R>& record, std::string (*write)(const R&),
                 std::optional<R> (*read)(std::string_view, std::string*)) {
  if (!record) return;
  const std::string text = write(*record);
  const auto again = read(text, nullptr);
  Require(again && write(*again) == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  Prefs::OpenInMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The whole input as a stored record of either mode.
  Prefs::SetString("Level_1_Data", input);
  Prefs::SetString("Model_2_Level_1_Data", input);
  CheckRecord<LevelData>(DataManager::LoadLevelAllData(1), &DataManager::LevelDataToJson,
                         [](std::string_view t, std::string* p) { return DataManager::LevelDataFromJson(t, p); });
  CheckRecord<Model2_LevelData>(
      DataManager::LoadLevelAllData_Model2(1), &DataManager::Model2LevelDataToJson,
      [](std::string_view t, std::string* p) { return DataManager::Model2LevelDataFromJson(t, p); });

  // Split at newlines into the five stored lists of a Mode 2 level (the first two also serve Mode 1).
  std::vector<std::string> parts(5);
  std::size_t part = 0;
  for (char c : input) {
    if (c == '\n' && part + 1 < parts.size())
      ++part;
    else
      parts[part] += c;
  }
  static constexpr const char* kKeys[] = {"Model_2_Level_1_IdData", "Model_2_Level_1_NumData",
                                          "Model_2_Level_1_LayerData", "Model_2_Level_1_Gold_IdData",
                                          "Model_2_Level_1_Gold_NumData"};
  for (std::size_t i = 0; i < parts.size(); ++i) Prefs::SetString(kKeys[i], parts[i]);
  Prefs::SetString("Level_1_IdData", parts[0]);
  Prefs::SetString("Level_1_NumData", parts[1]);

  if (const auto lists = DataManager::LoadLevelDataList(1)) {
    Require(lists->idlist.size() == lists->numlist.size());
    DataManager::SaveLevelDataList(2, lists->idlist, lists->numlist);
    const auto again = DataManager::LoadLevelDataList(2);
    Require(again && again->idlist == lists->idlist && again->numlist == lists->numlist);
  }
  if (const auto lists = DataManager::LoadLevelDataList_Model2(1)) {
    Require(lists->Goldidlist.size() == lists->Goldnumlist.size());
    DataManager::SaveLevelDataList_Model2(2, lists->idlist, lists->numlist, lists->laylist, lists->Goldidlist,
                                          lists->Goldnumlist);
    const auto again = DataManager::LoadLevelDataList_Model2(2);
    Require(again && again->idlist == lists->idlist && again->laylist == lists->laylist &&
            again->Goldidlist == lists->Goldidlist && again->Goldnumlist == lists->Goldnumlist);
  }
  for (const std::string& text : parts)
    if (const auto list = DataManager::SplitList(text))
      Require(DataManager::SplitList(DataManager::JoinList(*list)) == list);

  Prefs::Flush();  // memory store: drops the batch so it cannot grow
  return 0;
}
