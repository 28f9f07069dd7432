#pragma once
// The order of a tray, shared by both modes' trays: a pick sits beside the others of its kind,
// and three of a kind merge. T is a tray object with an `emojiID`.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace tray_order {

// Puts `obj` after the last object of its kind, or at the end when it is the first.
template <class T>
void Insert(std::vector<T*>& tray, T* obj) {
  const auto last = std::find_if(tray.rbegin(), tray.rend(), [obj](const T* o) { return o->emojiID == obj->emojiID; });
  tray.insert(last == tray.rend() ? tray.end() : last.base(), obj);
}

// Every object of the kinds that have three or more in the tray, kind by kind in tray order.
template <class T>
std::vector<T*> Triples(const std::vector<T*>& tray) {
  std::vector<T*> out;
  std::vector<int> kinds;
  for (const T* o : tray)
    if (std::find(kinds.begin(), kinds.end(), o->emojiID) == kinds.end()) kinds.push_back(o->emojiID);
  for (int kind : kinds) {
    const auto n = std::count_if(tray.begin(), tray.end(), [kind](const T* o) { return o->emojiID == kind; });
    if (n <= 2) continue;
    for (T* o : tray)
      if (o->emojiID == kind) out.push_back(o);
  }
  return out;
}

// Where the first other object of `obj`'s kind sits, -1 for none.
template <class T>
int FirstOfKind(const std::vector<T*>& tray, const T* obj) {
  for (std::size_t i = 0; i < tray.size(); ++i)
    if (tray[i] != obj && tray[i]->emojiID == obj->emojiID) return static_cast<int>(i);
  return -1;
}

// The world position of slot `index` (clamped to the slots); `fallback` without slots.
inline glm::vec3 SlotPosition(const std::vector<engine::Transform*>& slots, int index, const glm::vec3& fallback) {
  if (slots.empty()) return fallback;
  return slots[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(slots.size()) - 1))]->position();
}

}  // namespace tray_order
