#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/play2/KuangUnitAtt.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// One frame of a frame group: a run of cells of the layer plan holding a few units, each with
// one object. Frames fall when the frames under them are emptied and are lifted back by an undo.
class KuangAtt : public engine::Component {
 public:
  // Local height of one layer, and the timings of the frame's movements.
  static constexpr float kLayerHeight = 14.2f;
  static constexpr float kMoveSeconds = 0.2f;
  static constexpr float kAppearSeconds = 0.3f;

  // Template values.
  std::string Seat;                            // the frame's cells, "a-b" (a to b inclusive)
  int Layer_0 = 0;                             // layer of its frame group at build time
  engine::GameObject* mesh_thick = nullptr;    // the look on layer 0
  engine::GameObject* mesh_thin = nullptr;     // the look above it
  std::vector<engine::Transform*> Live_Point;  // one anchor per unit
  std::vector<float> UnitSize;                 // unit size of each unit, parallel to Live_Point

  // Level state.
  int Kuang_Index = 0;
  int FallDownLayer = 0;
  int CurLayer = 0;
  int CurRemainUnitNum = 0;  // units still holding an object
  std::vector<std::unique_ptr<KuangUnitAtt>> CurKuangUnitAtt;
  std::vector<int> StepOfLayer;  // CurLayer before the fall of every pick step
  int StepOfEnd = 0;             // pick counter when the frame was emptied
  engine::Tween tween;           // the running move, or none

  // Resets the frame for a new build: stops its move (without finishing it), puts it back at
  // height 0 of its group, clears its level state and shows the thin look.
  void InitData();
  // Sets the frame up as frame number `kuangIndex` on layer `layer`: its units (reused across
  // builds) and the look for that layer.
  void SetUp(int kuangIndex, int layer);
  // The thick look on layer 0.
  void ShowKuang();
  void ShowThick();
  void ShowThin();

  // Moves the frame down by FallDownLayer layers (nothing when 0); thick when it lands on layer 0.
  void FallDown();
  // Records CurLayer for the current pick step.
  void AnlyStep();
  // Moves the frame back to the layer recorded for step `CurBackIndex` (and records that as a
  // step). A step below 1 has no record: the frame stays where it is.
  void UpWard(int CurBackIndex);
  // The frame was emptied at pick counter `pickCounter`: hide it (it stays in the level's list).
  void AnimDestoryKuang(int pickCounter);
  // Same, with the pick counter of the scene's controller.
  void AnimDestoryKuang();

 protected:
  void OnDestroy() override;

 private:
  // Moves the frame's local height by `layers` layers over kMoveSeconds.
  void MoveLayers(int layers);
};
