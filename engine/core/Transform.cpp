/*
 * Keeps a tree of transforms whose local values are the stored state and whose world pose is
 * worked out on demand. Pose writes change a local value and call Invalidate; reads go through
 * World, where Refresh asks the parent for its pose first, and so on up to the root. World setters
 * convert into the parent's space and store the result locally. Reparenting must keep three things
 * in step: parent_, the child or root list, and the owning scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and then becomes 270.
// Values just under 360 snap to 0, so rounding noise such as -0.0001 does not read as a full turn.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // This matrix element is -sin(x). Rounding can push it slightly past 1, where asin would return
  // NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. Z
    // is set to 0 and y takes the whole turn.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Walks one name per level and takes the first child that matches, without trying a later sibling
// of the same name if the rest of the path fails. An empty path returns this transform, and a
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  // Taken out first, so the index counts the list without this transform: in A, B, C, D, moving B
  // to 2 gives A, C, B, D. A negative or too large index means last.
  std::erase(list, this);
  if (index < 0 || index > static_cast<int>(list.size())) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, this);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::Detach() {
  std::vector<Transform*>& list = parent_ ? parent_->children_ : gameObject().scene()->roots_;
  // Listed once: stop at it (a pool parent holds thousands of children).
  if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
  parent_ = nullptr;
  Invalidate();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    spdlog::error("'{}' cannot become a child of its own descendant", gameObject().name());
    return;
  }
  const bool wasActive = gameObject().activeInHierarchy();
  glm::vec3 worldPos{0.0f}, worldScale{1.0f};
  glm::quat worldRot{1.0f, 0.0f, 0.0f, 0.0f};
  // The world pose has to be read before Detach, while it still derives from the old parent.
  if (keepWorld) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }

  Detach();
  Scene* target = parent ? parent->gameObject().scene() : gameObject().scene();
  // Runs after Detach, which needs the old scene to find the root list, and before the new link is
  // made.
  if (target != gameObject().scene()) Scene::MoveTree(gameObject(), *target);
  parent_ = parent;
  (parent ? parent->children_ : target->roots_).push_back(this);

  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Dividing by the size and multiplying by the sign keeps mirrored parents right: world 2 under
    // parent -4 gives -0.5. A parent axis of 0 gives a local scale of 0, and the lower bound
    // avoids a division by zero.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
  }
  Invalidate();
  if (wasActive != gameObject().activeInHierarchy()) gameObject().PropagateActiveChange();
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = QuatFromEuler(degrees);
  Invalidate();
}

void Transform::Refresh() const {
  // Translation * rotation * scale, written out: the heap refreshes every moving object a step.
  glm::mat4 local(glm::mat3_cast(localRotation_));
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  if (parent_) {
    // World() refreshes the parent if needed, so once this returns no ancestor is stale.
    // Invalidate relies on that.
    const WorldPose& p = parent_->World();
    world_.matrix = p.matrix * local;
    world_.position = glm::vec3(p.matrix * glm::vec4(localPosition_, 1.0f));
    world_.rotation = p.rotation * localRotation_;
    // Multiplied per axis, so under a rotated parent with uneven scale the shear shows only in the
    // matrix.
    world_.scale = p.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
  inverseStale_ = true;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const WorldPose& w = World();
  // The inverse is computed on first request after a refresh, sparing transforms that never need
  // it.
  if (inverseStale_) {
    world_.inverse = glm::inverse(w.matrix);
    inverseStale_ = false;
  }
  return world_.inverse;
}

void Transform::Invalidate() {
  static std::uint64_t changes = 0;
  // The counter is shared by all transforms and the stamp moves even when this one is already
  // stale. Descendants skipped by the early return may keep their stamps: reading a pose below
  // would have refreshed this transform too, so none has been read since they were marked.
  stamp_ = ++changes;
  if (stale_) return;  // its subtree is stale already
  stale_ = true;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
  Invalidate();
}

void Transform::SetRotation(const glm::quat& world) {
  // Undoes the parent's turn, so that parent rotation * local rotation gives the world value
  // again; normalizing stops drift from building up.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  Invalidate();
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

}  // namespace engine
