#pragma once
#include <optional>

namespace content {

struct GameBootOptions {
  // The level to play; the stored CurLevelID when absent.
  std::optional<int> level;
  // Decode the emoji art for the tokens (off: plain colours, for headless runs).
  bool pictures = true;
  // A bot taps objects by itself (for looking at the game and for screenshots).
  bool autoplay = false;
};

// Boots the game straight into a Mode 2 level, as `kelvora` does: opens the stored
// settings in the data folder (unless open), loads the player state, loads the game scene into
// the running engine and starts the level. Call it outside a frame. False when the scene could
// not be built (bad content; logged).
bool BootGame(const GameBootOptions& options = {});

// Starts the Mode 2 level at CurLevelID in the loaded game scene: shows the Mode 2 root and
// hides the Mode 1 root first. False without a game scene.
bool StartModel2Level();

}  // namespace content
