/*
 * Checks a template registry against the tables in two steps: first it gathers the ids the tables
 * can ask for, each with the place that asks, then it looks them up in the setting's dictionaries.
 * Models only need an entry. Frame groups are also instantiated, and their seats and unit counts
 * compared with the layer kind's data. Problems are collected as text and none of them ends the
 * check.
 */
#include "content/play2/TemplateCheck.h"

#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/play/PrefabSetting.h"
#include "game/play2/CreateEmoji.h"
#include "game/play2/KuangAtt.h"

namespace {

using Run = std::pair<int, int>;

// "a-b" as a cell run; nothing for any other text.
bool ParseRun(const std::string& text, Run& run) {
  // On failure run may be half written, as when only the first end is a number.
  const auto ends = json_conventions::SplitListAt(text, '-');
  return ends.size() == 2 && json_conventions::ParseIntegerText(ends[0], run.first) &&
         json_conventions::ParseIntegerText(ends[1], run.second);
}

std::string RunsText(const std::vector<Run>& runs) {
  std::string text;
  for (const Run& r : runs) text += fmt::format("{}{}-{}", text.empty() ? "" : ",", r.first, r.second);
  return text;
}

// Where each id is asked for first, for the message.
using Wanted = std::map<int, std::string>;

Wanted WantedModels(const JsonList& tables) {
  Wanted wanted;
  // emplace keeps the first entry for an id, so the order of these loops decides the message: a
  // model that is both in the table and fixed by a level is reported under modelList.
  for (const auto& [id, model] : tables.JsonModelDataDic) wanted.emplace(id, "modelList");
  auto fixedKinds = [&wanted](const Model2_LevelData& level, const char* table) {
    for (const std::string& text : level.TarID) {
      int id = 0;
      // Entries that are not integers ask for no model and are passed over.
      if (json_conventions::ParseIntegerText(text, id))
        wanted.emplace(id, fmt::format("the TarID of level {} in {}", level.LevelId, table));
    }
  };
  for (const auto& [key, level] : tables.JsongLevelData_Model_2_Dic)
    if (level) fixedKinds(*level, "Model_2levelList");
  for (const auto& level : tables.JsongLevelAllDataList_Model2)
    if (level) fixedKinds(*level, "Model_2levelAll");
  return wanted;
}

Wanted WantedLayerKinds(const JsonList& tables) {
  Wanted wanted;
  for (const auto& [id, kind] : tables.JsongKuangDataDic) wanted.emplace(id, "KuangList_Pre");
  auto weighted = [&wanted](const Model2_LevelData& level, const char* table) {
    for (int kind = 1; kind <= kLayerKindCount; ++kind)
      if (LayerWeight(level, kind) > 0)
        wanted.emplace(kind, fmt::format("the weights of level {} in {}", level.LevelId, table));
  };
  for (const auto& [key, level] : tables.JsongLevelData_Model_2_Dic)
    if (level) weighted(*level, "Model_2levelList");
  for (const auto& level : tables.JsongLevelAllDataList_Model2)
    if (level) weighted(*level, "Model_2levelAll");
  // Added last, so this wording appears only for kinds that neither the table nor a level's
  // weights have named.
  for (int kind = 1; kind <= 5; ++kind) wanted.emplace(kind, "the layer draw's fallback kinds");
  return wanted;
}

// The frames of a frame-group template against its layer kind's record.
void CheckFrameGroup(int kind, const engine::Prefab& prefab, const JsonList& tables, engine::Transform* holder,
                     std::vector<std::string>& problems) {
  engine::GameObject* group = engine::Instantiate(prefab, holder);
  if (!group) return;
  std::vector<Run> seats;
  int units = 0;
  for (engine::Transform* child : group->transform().children()) {
    const KuangAtt* frame = child->gameObject().GetComponent<KuangAtt>();
    if (!frame) continue;
    Run run;
    if (!ParseRun(frame->Seat, run))
      problems.push_back(fmt::format("frame-group template of layer kind {}: a frame's Seat \"{}\" is no cell run a-b",
                                     kind, frame->Seat));
    // Pushed even when the Seat did not parse, so each frame keeps its place in the list compared
    // below.
    seats.push_back(run);
    units += static_cast<int>(frame->UnitSize.size());
  }
  // Seats and units are already copied out, so the instance is not needed for the comparisons that
  // follow.
  engine::Destroy(group);
  // A kind without a record skips this comparison and has only its units counted.
  if (const KuangData* data = tables.JsongKuangDataDic.Find(kind)) {
    std::vector<Run> runs;
    for (const std::string& piece : json_conventions::SplitListAt(data->array, ','))
      if (Run r; ParseRun(piece, r)) runs.push_back(r);
    // Order matters here, not just content. These runs are not clamped as the template's are, so
    // in a 49-cell plan an array piece "47-52" is reported against a seat of 47-48.
    if (runs != seats)
      problems.push_back(fmt::format("frame-group template of layer kind {}: its frames sit on {}, its array is {}",
                                     kind, RunsText(seats), RunsText(runs)));
  }
  if (const int expected = CreateEmoji::ReturnCurUseNum(kind); units != expected)
    problems.push_back(fmt::format("frame-group template of layer kind {}: its frames hold {} units, the kind takes {}",
                                   kind, units, expected));
}

}  // namespace

std::vector<std::string> CheckTemplates(const JsonList& tables, const PrefabSetting& setting) {
  std::vector<std::string> problems;
  for (const auto& [id, where] : WantedModels(tables))
    if (!setting.Model_2_emojiDictionary.contains(id))
      problems.push_back(fmt::format("no Mode 2 object template for model {} (asked for by {})", id, where));

  // Frames are read from instances built under an inactive holder, so nothing of them wakes up.
  engine::GameObject* holder = engine::GameObject::Create("TemplateCheck");
  holder->SetActive(false);
  for (const auto& [kind, where] : WantedLayerKinds(tables)) {
    const auto found = setting.Kuang_PreDictionary.find(kind);
    // An entry holding a null template counts as missing, just like no entry.
    if (found == setting.Kuang_PreDictionary.end() || !found->second) {
      problems.push_back(fmt::format("no frame-group template for layer kind {} (asked for by {})", kind, where));
      continue;
    }
    CheckFrameGroup(kind, *found->second, tables, &holder->transform(), problems);
  }
  engine::Destroy(holder);
  return problems;
}
