#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace content {

class ShowcaseToken;

// A row of slots the picked tokens fly into. Three of a kind merge with a pop; a full row
// without a match tips everything back into the box.
class ShowcaseTray : public engine::Component {
 public:
  static constexpr int kSlots = 7;
  static constexpr float kTrayScale = 0.62f;

  std::vector<glm::vec3> slots;             // world positions, left to right
  glm::vec3 dropPoint{0.0f, 9.0f, 1.0f};    // where returned tokens fall from
  glm::vec3 faceCamera{50.0f, 0.0f, 0.0f};  // Euler angles that turn a tray token to the camera

  // False when the tray is full or busy clearing.
  bool Add(ShowcaseToken* token);
  int count() const { return static_cast<int>(items_.size()); }
  const std::vector<ShowcaseToken*>& items() const { return items_; }
  bool busy() const { return busy_; }

 private:
  void Layout(ShowcaseToken* arriving);
  void Arrived();
  void Merge(int first);
  void SpillBack();

  std::vector<ShowcaseToken*> items_;
  int flying_ = 0;
  bool busy_ = false;
};

}  // namespace content
