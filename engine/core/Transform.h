#pragma once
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
// World values are derived from the parent chain on demand.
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
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  const std::vector<Transform*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend void DontDestroyOnLoad(GameObject*);
  void Detach();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Euler angles in degrees, applied Z then X then Y (the usual game-engine convention).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
