#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Null-safe steps on a panel's template nodes, found by their path below a node ("lock/add").
namespace panel_nodes {

inline engine::GameObject* Child(engine::GameObject* node, const char* path) {
  engine::Transform* t = node ? node->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

inline void Show(engine::GameObject* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace panel_nodes
