#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The root component of a frame-group template: one per layer kind 1 ... 14. Its direct
// children that carry a KuangAtt are the group's frames. The templates are registered with
// engine::Resources under TemplatePath(kind) (content/play2).
class KuangClass : public engine::Component {
 public:
  int id = 0;  // the layer kind: key of the template registry
  std::vector<int> AttArray;
  int Type = 0;
  int Type_id = 0;
  engine::GameObject* mesh_thick = nullptr;
  engine::GameObject* mesh_thin = nullptr;
  engine::GameObject* KuangObj = nullptr;

  // "Prefabs/Kuang/Kuang_{kind}".
  static std::string TemplatePath(int kind);

  // The board is cleared: show every frame again and, when active, go back to the pool.
  void ClearBoard();

 protected:
  void Awake() override;
};
