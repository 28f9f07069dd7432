/*
 * Passes the engine's input step on to Input::NewFrame, keeping no state.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::OnInput() { Input::NewFrame(); }

}  // namespace engine
