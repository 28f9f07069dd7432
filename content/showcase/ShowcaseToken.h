#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace content {

// One toy token of the showcase: lies in the heap until picked, then rides in the tray.
class ShowcaseToken : public engine::Component {
 public:
  int kind = 0;
  bool inHeap = true;
  bool highlighted = false;

  // Builds a token of `kind` under `parent` at a world position, dynamic and pickable.
  static ShowcaseToken* Create(int kind, engine::Transform* parent, const glm::vec3& position, const glm::vec3& euler);

  void Highlight(bool on);
  // Kinematic and a trigger while in the tray; back in the heap it falls from `dropPoint`.
  void LeaveHeap();
  void ReturnToHeap(const glm::vec3& dropPoint);

 protected:
  void Update() override;
};

}  // namespace content
