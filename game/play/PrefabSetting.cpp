/*
 * Turns the template arrays into id lookups and hands out pooled instances from them.
 * InitializeEmojiDictionary has to run before the getters, which read only the dictionaries it
 * fills. Index does the work for one array: it reads ids from temporary instances and sets up a
 * pool for each template it accepts. The three getters share Lookup, which goes from id to
 * template to pool.
 */
#include "game/play/PrefabSetting.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/core/PoolManager.h"

std::string PrefabSetting::NotFoundText(int id) { return "Emoji with ID " + std::to_string(id) + " not found."; }

bool PrefabSetting::InitializeEmojiDictionary() {
  // Emptied first so that a repeated call starts over; ids left from an earlier run would
  // otherwise count as duplicates.
  emojiDictionary.clear();
  Model_2_emojiDictionary.clear();
  Kuang_PreDictionary.clear();
  // A duplicate here returns at once, so the later arrays are not indexed and their dictionaries
  // stay empty.
  if (!Index(emojiObjects, emojiDictionary, emojiIdProbe, "object")) return false;
  if (!Index(Model_2_emojiObjects, Model_2_emojiDictionary, Model_2_emojiIdProbe, "Mode 2 object")) return false;
  return Index(Kuang_PreObjects, Kuang_PreDictionary, Kuang_IdProbe, "frame group");
}

bool PrefabSetting::Index(const std::vector<const engine::Prefab*>& templates,
                          std::map<int, const engine::Prefab*>& dictionary, const IdProbe& probe, const char* what) {
  if (templates.empty()) return true;
  // Templates are read from a throw-away instance built under an inactive holder, so none of
  // its components wakes up (no listeners, no sounds) before it is gone again.
  engine::GameObject* holder = engine::GameObject::Create("TemplateProbe");
  holder->SetActive(false);
  bool ok = true;
  for (const engine::Prefab* prefab : templates) {
    if (!prefab || !prefab->valid()) continue;
    engine::GameObject* instance = engine::Instantiate(*prefab, &holder->transform());
    // The probe is tested before the call because invoking an empty std::function throws; a failed
    // build and an unset probe both end up as "no id".
    const std::optional<int> id = instance && probe ? probe(*instance) : std::nullopt;
    if (instance) engine::Destroy(instance);
    if (!id) {
      spdlog::debug("template '{}' is no {} template; skipped", prefab->name(), what);
      continue;
    }
    if (dictionary.contains(*id)) {
      spdlog::error("{} templates '{}' and '{}' share the id {}; indexing stops", what, dictionary[*id]->name(),
                    prefab->name(), *id);
      ok = false;
      // Leaves the loop instead of returning, so the holder is still destroyed below. Templates
      // indexed before the duplicate keep their entries and pools.
      break;
    }
    dictionary[*id] = prefab;
    PoolManager::Instance().InitializeObjectPool(*prefab);
  }
  engine::Destroy(holder);
  return ok;
}

engine::GameObject* PrefabSetting::Lookup(const std::map<int, const engine::Prefab*>& dictionary, int id) {
  const auto it = dictionary.find(id);
  if (it == dictionary.end()) {
    spdlog::error("{}", NotFoundText(id));
    return nullptr;
  }
  return PoolManager::Instance().Get(*it->second);
}

engine::GameObject* PrefabSetting::GetEmojiByID(int emojiID) const { return Lookup(emojiDictionary, emojiID); }

engine::GameObject* PrefabSetting::GetEmojiModel2ByID(int emojiID) const {
  return Lookup(Model_2_emojiDictionary, emojiID);
}

engine::GameObject* PrefabSetting::GetKuangByID(int kuangid) const { return Lookup(Kuang_PreDictionary, kuangid); }
