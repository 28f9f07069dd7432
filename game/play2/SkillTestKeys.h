#pragma once
#include "engine/core/Component.h"

// Developer keys of the stacked-frame mode, looked at every frame while the mode runs:
// F2 magnet (when it fits), F3 change, F4 undo (when the last pick is still there), F5
// lightning with its carrier, F9 rebuilds the level's frames.
class SkillTestKeys : public engine::Component {
 protected:
  void Update() override;
};
