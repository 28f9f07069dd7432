#pragma once
#include <string>
#include <vector>

namespace engine {
class Prefab;
}
class PrefabSetting;

// The object templates of the heap mode, one per model of GameData/modelList: a toy token
// that falls and tumbles in the heap.
//   root  "Emoji_{id}": tag "Emoji", layer 8, Emoji, a dynamic RigidBody and one cylinder
//         collider fitted to the main mesh at its heap size;
//   "Emoji_EMO": the token (the model's emoji picture on both faces), the main mesh.
// Kind 1001 is the collection item (with its sparkle "EffectPar"); 2001 and 2002 fire the clock
// and the lightning when picked, 2003 is a booster item too.
namespace content {

struct Model1TemplateOptions {
  bool pictures = true;  // off: plain colours (headless)
};

// "Prefabs/Model_1/Emoji_{id}".
std::string Model1TemplatePath(int modelId);

// Registers a template for every model of the model table, fills the registry's Mode 1 array
// and its id probe. A table that cannot be read registers nothing (logged).
void FillModel1Templates(PrefabSetting& setting, const Model1TemplateOptions& options = {});

}  // namespace content
