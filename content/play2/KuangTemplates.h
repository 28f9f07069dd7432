#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Prefab;
}

// The frame-group templates of Mode 2, one per layer kind of GameData/KuangList_Pre: every
// piece "a-b" of a kind's "array" is one frame (KuangAtt with that Seat) whose units take the
// sizes its "unitSize" member lists. Registered in engine::Resources under
// KuangClass::TemplatePath(kind).
//
// Geometry, in the group's local space: the 7 x 7 layer plan lies in the x-z plane, cell c at
// column c % 7 (x grows with the column) and row c / 7 (z shrinks with the row), kCell apart,
// centred on the origin; layers stack along +y (the level build puts them 14.2 apart), so the
// camera looks down -y at the plan. A unit of size s is s cells wide; its anchor sits on the
// frame's top face (y = 0).
namespace content {

struct KuangLook {
  static constexpr float kCell = 4.0f;         // width and depth of one plan cell
  static constexpr float kThickHeight = 3.0f;  // the crate on layer 0
  static constexpr float kThinHeight = 0.6f;   // the shelf above it
  static constexpr float kRim = 0.5f;          // height of the crate's rim above the top face
};

// Registers every layer kind's template; returns the templates in table order (for
// PrefabSetting::Kuang_PreObjects). A table that cannot be read registers nothing (logged).
std::vector<const engine::Prefab*> RegisterKuangTemplates();

// Cell centre in the plan (x, z).
glm::vec2 KuangCellCentre(int cell);

}  // namespace content
