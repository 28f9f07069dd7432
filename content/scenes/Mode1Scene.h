#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}
class GameManager;
class GamePlayController;
class GameSceneUI;
class PrefabSetting;

// The heap mode's part of the game scene, under the Mode_1 root (all at the scene's origin, so
// the heap and the tray share one frame):
//   CreateEmoji      the spawner and the heap's parent, with the tutorial spots turpos
//   CreatePlace      the staging area, far to the side, out of sight
//   Pipes            the two pipes the heap drops from, and the drop point TrunOutPoint
//   Box              the table top and four invisible walls (ignore-raycast layer), 10 high
//   DragAndInteract  touch picking, with the walls
//   Store            the tray: slots box_0 ... box_7, their effects, the warnings, the cover
//   SkillHandler_Model_1  the boosters, with the freeze's snow
//   ModeCamera       turns the main camera toward the heap while the root is active
// and the order images on the Mode 1 HUD.
namespace content {

struct Mode1Scene {
  static constexpr float kHalfWidth = 8.5f;  // walls at x = -8.5 and 8.5
  static constexpr float kNear = -8.5f;      // the near wall's z
  static constexpr float kFar = 11.0f;       // the far wall's z (Wall_T)
  static constexpr float kWallHeight = 10.0f;
  static constexpr int kTutorialSpots = 12;
  static constexpr int kSlots = 8;
  static constexpr int kOrderImages = 6;
  // The camera: above and in front of the heap, looking at its middle.
  static constexpr glm::vec3 kCameraPosition{0.0f, 36.0f, -27.0f};
  static constexpr glm::vec3 kCameraTarget{0.0f, 0.0f, -1.5f};
  static constexpr float kFieldOfView = 46.0f;  // vertical, on a 9:16 screen or a wider one
  static constexpr float kNearPlane = 5.0f;
  static constexpr float kFarPlane = 150.0f;

  // The vertical field of view for the current screen: on one narrower than 9:16 (a tall
  // phone) it widens so the box and the tray keep their width on screen.
  static float FieldOfView();

  // World position of tray slot i.
  static glm::vec3 SlotPosition(int i);
};

struct Mode1SceneParts {
  engine::GameObject* root = nullptr;  // Mode_1, inactive while it is built
  GameManager* manager = nullptr;
  GamePlayController* controller = nullptr;
  PrefabSetting* prefabs = nullptr;
  GameSceneUI* hud = nullptr;
  bool pictures = true;
};

// Builds the heap mode's objects, registers its object templates and sets the manager's and the
// controller's references. Call before the manager wakes.
void BuildMode1Scene(const Mode1SceneParts& parts);

}  // namespace content
