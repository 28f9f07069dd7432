#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// Identity of a live engine object. The slot's generation changes when the object dies,
// so an old id never resolves to a newer object in the same slot.
struct ObjectId {
  std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a WeakRef can point at (game objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  static bool IsAlive(ObjectId id);
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};

// A reference that knows when its target has been destroyed and never keeps it alive.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) id_ = static_cast<const Object*>(target)->id();
  }
  T* get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True for a reference that was never set (as opposed to one whose target died).
  bool empty() const { return ptr_ == nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const WeakRef& other) const { return ptr_ == other.ptr_ && id_ == other.id_; }
  bool Is(const T* p) const { return p && ptr_ == p && get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
