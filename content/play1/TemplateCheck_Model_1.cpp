/*
 * Checks that the Mode 1 registry can supply the objects the level tables ask for. WantedKinds
 * gathers the model ids with the place that asked for each, CheckModel1Templates looks each one up
 * and builds a trial object, and Fault examines that object. The trial objects share one holder
 * that is destroyed after the loop. The last step compares level 1's object count with the
 * tutorial's spots.
 */
#include "content/play1/TemplateCheck_Model_1.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "content/scenes/Mode1Scene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/SaveData.h"
#include "game/play/Emoji.h"
#include "game/play/PrefabSetting.h"

namespace {

// Maps each wanted id to the source named in the message. emplace keeps an existing entry, so the
// first source wins: an id in both the model table and a level is reported as "modelList".
std::map<int, std::string> WantedKinds(const JsonList& tables) {
  std::map<int, std::string> wanted;
  for (const auto& [id, model] : tables.JsonModelDataDic) wanted.emplace(id, "modelList");
  // A default SaveData gives the collection kind of a fresh save, not the one in a player's file.
  wanted.emplace(SaveData{}.CurCollectItemId, "the collection items");
  auto fixed = [&wanted](const LevelData& level, const char* table) {
    for (const auto* list : {&level.TarModel, &level.OtherModel})
      for (const std::string& text : *list) {
        int id = 0;
        // Text that is not an integer, and the id 0, ask for no model and are passed over.
        if (json_conventions::ParseIntegerText(text, id) && id != 0)
          wanted.emplace(id, fmt::format("the fixed kinds of level {} in {}", level.LevelId, table));
      }
  };
  for (const auto& [key, level] : tables.JsongLevelDataDic)
    if (level) fixed(*level, "levelList");
  for (const auto& level : tables.JsongLevelAllDataList)
    if (level) fixed(*level, "levelAll");
  return wanted;
}

// The built object as the heap needs it; the first thing wrong, or "".
std::string Fault(engine::GameObject& go) {
  if (!go.CompareTag(Emoji::kPickableTag)) return "is not tagged \"Emoji\"";
  if (go.layer() != engine::kLayerObjects) return "is not on layer 8";
  if (!go.GetComponent<engine::Collider>()) return "has no collider on its root";
  // The root is known to have a collider by now, so a count of one proves that no child carries
  // another. Without the previous check a lone collider on a child would pass here.
  if (go.GetComponentsInChildren<engine::Collider>(true).size() != 1) return "needs exactly one collider, on its root";
  const auto* body = go.GetComponent<engine::RigidBody>();
  if (!body || body->isKinematic()) return "has no dynamic body";
  const auto* emoji = go.GetComponent<Emoji>();
  // The front entry of meshFilters is the main mesh, so an empty list and a null first entry are
  // both faults.
  if (!emoji || emoji->meshFilters.empty() || !emoji->meshFilters.front()) return "has no main mesh";
  return "";
}

}  // namespace

std::vector<std::string> CheckModel1Templates(const JsonList& tables, const PrefabSetting& setting) {
  std::vector<std::string> problems;
  // Parent of the trial objects, so one Destroy call removes them together.
  engine::GameObject* holder = engine::GameObject::Create("Model1TemplateCheck");
  for (const auto& [id, where] : WantedKinds(tables)) {
    const auto it = setting.emojiDictionary.find(id);
    if (it == setting.emojiDictionary.end()) {
      // Reported and skipped, so one run lists the problems of all the other kinds as well.
      problems.push_back(fmt::format("no Mode 1 object template for model {} (asked for by {})", id, where));
      continue;
    }
    engine::GameObject* go = engine::Instantiate(*it->second, &holder->transform());
    if (!go) continue;
    if (const std::string fault = Fault(*go); !fault.empty())
      problems.push_back(fmt::format("the Mode 1 template of model {} {}", id, fault));
  }
  engine::Destroy(holder);
  if (const auto* first = tables.JsongLevelDataDic.Find(JsonList::LevelKey(1)); first && *first) {
    // Negative counts are taken as 0, so they cannot hide real objects: 9 targets and -2 others
    // make 9, not 7.
    const int objects = std::max((*first)->TarNum, 0) + std::max((*first)->OtherNum, 0);
    if (objects > content::Mode1Scene::kTutorialSpots)
      problems.push_back(fmt::format("Mode 1 level 1 has {} objects but {} tutorial spots", objects,
                                     content::Mode1Scene::kTutorialSpots));
  }
  return problems;
}
