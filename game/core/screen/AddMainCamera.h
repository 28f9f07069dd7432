#pragma once
#include "engine/core/Component.h"

// Gives its canvas the camera of the scene object named "UICamera".
class AddMainCamera : public engine::Component {
 public:
  static constexpr const char* kCameraName = "UICamera";

 protected:
  void Start() override;
};
