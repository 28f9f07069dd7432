#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace engine {
class Prefab;
}
class PrefabSetting;

// The object templates of the stacked-frame mode, one per model of GameData/modelList: a toy
// token lying flat on its unit's anchor (face up, +y), the picture facing the camera above.
//   root  "Emoji_Model_2_{id}": tag "Emoji", Emoji_Model_2, a kinematic RigidBody and a cylinder
//         collider around the body;
//   "Emoji_EMO": the token (the model's emoji picture printed on both faces);
//   "GOLD": the gold coat over it, hidden unless the object is gold; four stages, each more
//         broken than the last; with "GoldPar" (glitter) and "GoldCrack_0"/"GoldCrack_1" (bursts).
// The token's size follows the model's unit size, so it fills its unit of the frame.
namespace content {

struct Model2TemplateOptions {
  // Decode every model's emoji picture (the game). Off, the tokens carry a plain colour per model
  // (headless tests and tools that never look at them).
  bool pictures = true;
};

struct EmojiLook {
  static constexpr float kThickness = 0.42f;  // of a token of radius 1
  static float RadiusFor(float unitSize);     // 1.5 / 1.65 / 1.75 for unit sizes 1 / 1.5 / 2
};

// The token's material of each model: its emoji picture, or a plain colour without pictures.
// Pictures are decoded once per returned painter; the other mode's templates use it too.
std::function<engine::Material(int modelId)> TokenMaterials(const Model2TemplateOptions& options);

// "Prefabs/Model_2/Emoji_{id}".
std::string Model2TemplatePath(int modelId);

// Registers a template for every model of the model table; returns them in table order (for
// PrefabSetting::Model_2_emojiObjects). A table that cannot be read registers nothing (logged).
std::vector<const engine::Prefab*> RegisterModel2EmojiTemplates(const Model2TemplateOptions& options = {});

// How the registry reads the ids of the stacked-frame mode's objects and frame groups.
void UseModel2IdProbes(PrefabSetting& setting);

// Registers every template of the stacked-frame mode (objects, frame groups, effects), fills
// the registry's arrays with them and sets its id probes.
void FillPrefabSetting(PrefabSetting& setting, const Model2TemplateOptions& options = {});

}  // namespace content
