#pragma once
#include "engine/core/Engine.h"

namespace engine {

// Latches the input of each frame before any Update runs. Add it with Engine::AddSystem.
class InputSystem final : public EngineSystem {
 public:
  void OnInput() override;
};

}  // namespace engine
