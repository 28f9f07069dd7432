#pragma once

namespace engine {
class Transform;
}
class GameSceneUI;

namespace content {

// Builds the in-level HUD canvas "Canvas" under a mode's root and returns its GameSceneUI with
// every display reference set. The root must be inactive while it is built, so the HUD wakes
// up (and subscribes) only once it is complete.
GameSceneUI* BuildGameSceneHud(engine::Transform* modeRoot);

}  // namespace content
