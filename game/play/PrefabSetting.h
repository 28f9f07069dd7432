#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

// The registry of object templates: level objects of both modes, frame groups and effects.
// The game scene fills the arrays with templates registered in engine::Resources; at start-up
// the level controller indexes them by id and sets up a pool for each (five parked instances).
// Templates are not owned: they live in engine::Resources for the run.
class PrefabSetting : public engine::Component {
 public:
  // Reads a template's id from a built instance: nothing when the instance lacks the component
  // that makes it a template of that array.
  using IdProbe = std::function<std::optional<int>(engine::GameObject&)>;

  std::vector<const engine::Prefab*> emojiObjects;  // Mode 1 objects
  std::map<int, const engine::Prefab*> emojiDictionary;
  std::vector<const engine::Prefab*> Model_2_emojiObjects;
  std::map<int, const engine::Prefab*> Model_2_emojiDictionary;
  std::vector<const engine::Prefab*> Kuang_PreObjects;  // frame groups, one per layer kind
  std::map<int, const engine::Prefab*> Kuang_PreDictionary;
  const engine::Prefab* Skill_Light = nullptr;
  const engine::Prefab* Skill_Light_Model2 = nullptr;
  const engine::Prefab* TouchEffct = nullptr;
  const engine::Prefab* Ef_HitPartic = nullptr;
  const engine::Prefab* Ef_Gold_HitPartic = nullptr;

  // How each array's id is read from a built instance; set by the scene, since the object and
  // frame components belong to the modes. Without a probe, every template of that array counts
  // as lacking its component.
  IdProbe emojiIdProbe;
  IdProbe Model_2_emojiIdProbe;
  IdProbe Kuang_IdProbe;

  // A probe that reads `field` of component T, for any T.
  template <class T, class F>
  static IdProbe ProbeOf(F field) {
    return [field](engine::GameObject& go) -> std::optional<int> {
      if (const T* c = go.GetComponent<T>()) return field(*c);
      return std::nullopt;
    };
  }

  // Builds the three dictionaries and sets up the pools. A second template with an id already
  // indexed in the same array is a content error: indexing stops there (logged) and false is
  // returned.
  bool InitializeEmojiDictionary();

  // An active pooled instance of the template with that id, or null (logged).
  engine::GameObject* GetEmojiByID(int emojiID) const;
  engine::GameObject* GetEmojiModel2ByID(int emojiID) const;
  engine::GameObject* GetKuangByID(int kuangid) const;

  // The text logged for an id without a template.
  static std::string NotFoundText(int id);

 private:
  // Indexes one array; false at a duplicate id.
  bool Index(const std::vector<const engine::Prefab*>& templates, std::map<int, const engine::Prefab*>& dictionary,
             const IdProbe& probe, const char* what);
  static engine::GameObject* Lookup(const std::map<int, const engine::Prefab*>& dictionary, int id);
};
