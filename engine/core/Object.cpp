/*
 * Keeps the table that turns an ObjectId into a live object, which is how a WeakRef notices that
 * its target has gone.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  std::uint32_t generation = 1;
  Object* object = nullptr;
};

// Engine objects live on the main thread only, so the table needs no lock.
struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // If the object in slot 3 had generation 1, the slot now has 2. The next object there gets {3,
  // 2}, and an old {3, 1} resolves to null.
  ++slot.generation;
  r.free.push_back(id_.index);
}

bool Object::IsAlive(ObjectId id) { return Resolve(id) != nullptr; }

Object* Object::Resolve(ObjectId id) {
  const Registry& r = registry();
  // A default id has the largest index, so it ends here.
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
