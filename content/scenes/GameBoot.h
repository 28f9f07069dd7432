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
  // The mode of the level: 1 the heap, 2 the stacks.
  int mode = 2;
  // The developer's keys: free boosters (F2-F5), a rewarded video (F7), a rebuilt level (F9).
  bool developer = false;
};

// Boots the game straight into a level of `mode`, as `kelvora` does: opens the stored
// settings in the data folder (unless open), loads the player state, loads the game scene into
// the running engine and starts the level. Call it outside a frame. False when the scene could
// not be built (bad content; logged).
bool BootGame(const GameBootOptions& options = {});

// Launches the game as a player meets it: the start scene (the service root, and the camera
// fitter that loads the player state and opens the loading bar), the game scene loaded behind
// the bar, then the home (and the terms until they are accepted). `level` is not used: the
// player starts levels from the home. Call it outside a frame. False when the loading bar could
// not be shown (logged).
bool LaunchGame(const GameBootOptions& options = {});

// Starts the Mode 2 level at CurLevelID in the loaded game scene: shows the Mode 2 root and
// hides the Mode 1 root first. False without a game scene.
bool StartModel2Level();
// The same for the Mode 1 level at CurLevelID.
bool StartModel1Level();

}  // namespace content
