#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// World values are derived from the parent chain and cached; any change of a local value or of
// the parent marks the transform and everything below it stale. A stale transform's children are
// always stale too, so marking stops where it meets one.
class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // keepWorld keeps the world pose; otherwise the local values carry over unchanged.
  void SetParent(Transform* parent, bool keepWorld = true);

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Path of child names separated by '/', e.g. "GOLD/stage_1"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  Transform* root();
  bool IsChildOf(const Transform* other) const;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Invalidate();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Invalidate();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Invalidate();
  }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const { return World().position; }
  glm::quat rotation() const { return World().rotation; }
  glm::vec3 lossyScale() const { return World().scale; }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::mat4 localToWorldMatrix() const { return World().matrix; }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  const std::vector<Transform*>& children() const { return children_; }

  // Moves on when the world pose may have changed (its own or an ancestor's local values, or the
  // parent). Kept beside a pose read from here, an unchanged stamp means that pose still holds.
  std::uint64_t worldStamp() const { return stamp_; }

 private:
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    glm::mat4 inverse{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  void Invalidate();

  friend class GameObject;
  friend class Scene;
  friend void DontDestroyOnLoad(GameObject*);
  void Detach();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable WorldPose world_;
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
  std::uint64_t stamp_ = 0;
};

// Euler angles in degrees, applied Z then X then Y (the usual game-engine convention).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
