#pragma once
#include <glm/glm.hpp>

namespace content {

// The game scene: the level controller and its services, the Mode 2 root (frame stack, tray,
// staging parent, HUD canvas), the Mode 1 root (a shell with its HUD), the pool parent and the
// camera. Both roots are built active, as the scene is authored; the level start shows one.
// (With rootsHidden they are hidden again right after waking.)
//
// The stack is seen from above: frame groups are placed along +y under the creation place
// (layer 0 lowest), and the camera looks straight down. Its near plane lies between layer 3 and
// layer 4, so layers 0-3 are in view and the higher ones appear as they fall.
class GameScene {
 public:
  static constexpr const char* kName = "GameScene";

  // Camera: straight above the plan's centre.
  static constexpr float kFieldOfView = 30.0f;
  static constexpr float kCameraHeight = 124.0f;
  static constexpr float kCameraZ = -3.0f;    // the plan sits a little above the screen's middle
  static constexpr float kNearPlane = 77.0f;  // world height 47: above layer 3's objects, below layer 4
  static constexpr float kFarPlane = 280.0f;
  // The tray: eight slots low on the screen, below the plan (nothing covers them there), just
  // above the booster row. Deep enough that eight tokens at their tray size fit side by side,
  // and look as large as the objects of the top layers.
  static constexpr int kSlots = 8;
  static constexpr float kTrayHeight = -100.0f;
  static constexpr float kTrayWidthFraction = 0.94f;
  // On a screen wider than a tablet's 3:4 (a desktop window) the tray keeps a tablet's width:
  // spread over the whole width its slots would grow tall and squeeze the stack above it.
  static constexpr float kWidestTrayAspect = 0.75f;
  static constexpr float kTrayDepth = 1.3f;  // the bar's depth, in slot spacings
  // The largest token at its tray size (radius 1.75, scale 2) and the room a slot gives it.
  static constexpr float kLargestTrayToken = 7.0f;
  static constexpr float kSlotRoom = 0.9f;

  struct Options {
    // Off: the tokens get plain colours instead of decoded emoji art (headless runs).
    bool pictures = true;
    // A bot taps objects by itself (Model2Autoplay), for looking at the game.
    bool autoplay = false;
    // Both roots end hidden once awake: the launch opens the home over the scene, and no level
    // runs until the player starts one.
    bool rootsHidden = false;
    // The booster keys (SkillTestKeys) are there for developers only.
    bool developer = false;
  };

  // Registers the scene builder; the scene registers its templates when it is built.
  static void Register(const Options& options);

  // World position of tray slot i (0 ... kSlots - 1) for the current screen.
  static glm::vec3 SlotPosition(int i);
  static float SlotSpacing();
  // Viewport y of the tray's centre and of its top edge.
  static float TrayViewportY();
  static float TrayTopViewportY();
};

}  // namespace content
