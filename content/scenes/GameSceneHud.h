#pragma once

namespace engine {
class Prefab;
class Transform;
}  // namespace engine
class GameSceneUI;

namespace content {

// Builds the in-level HUD canvas "Canvas" under a mode's root and returns its GameSceneUI with
// every display reference set. The root must be inactive while it is built, so the HUD wakes
// up (and subscribes) only once it is complete. `touchSpark`, when given, is shown wherever the
// player presses.
GameSceneUI* BuildGameSceneHud(engine::Transform* modeRoot, const engine::Prefab* touchSpark);

}  // namespace content
