#pragma once

// Small device calls used all over the game.
class Utility {
 public:
  // Vibrates the device once. Callers check the player's vibration switch where it applies.
  static void Vibrate(long milliseconds);
};
