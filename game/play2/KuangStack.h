#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "game/data/JsonRecords.h"

class KuangAtt;

// The occupancy plan of a level's frame stack and the falls and lifts it drives. The Mode 2
// tray (Store_Model_2) owns one and forwards EveryKuangSetarray / EveryKuangAttDownCheck to it;
// the level build settles the fresh stack through it, an undo restores frames through it.
// The operations take the level's frames (GamePlayController::kuangAtts, build order) and its
// number of layers (CreateEmoji::layers.size()).
class KuangStack {
 public:
  using Cells = std::array<int, kLayerPlanCells>;

  // [layer][cell]: 1 where a frame that still holds an object sits.
  std::vector<Cells> EveryLayerArray;

  // Rebuilds EveryLayerArray from the frames that still hold objects.
  void EveryKuangSetarray(const std::vector<KuangAtt*>& frames, int layerCount);
  // The cells of one frame's Seat "a-b"; all 0 when the text is not two integers joined by "-".
  static Cells ReturnArray(std::string_view arr);
  // Whether a frame with cells `arry` comes to rest above layer `NextLayer`; if so its resting
  // layer goes to `gobolLayer`.
  bool JudgeStopDown(const Cells& arry, int NextLayer, int& gobolLayer) const;
  // Lets every frame fall as far as it can, then starts the movements.
  void EveryKuangAttDownCheck(const std::vector<KuangAtt*>& frames, int layerCount);

  // An undone object is back in `frame` (whose CurRemainUnitNum the object already raised).
  // When the frame had been emptied, it shows again, the pick counter goes up by one and every
  // frame returns to the layer it had before pick `TotalStep`. Returns whether frames moved.
  bool RestoreAfterUndo(KuangAtt& frame, int TotalStep, const std::vector<KuangAtt*>& frames, int layerCount,
                        int& pickCounter);

  // The same operations on the scene's level: GamePlayController::instance's frames and pick
  // counter, and the layer count of GameManager's spawner. Do nothing without a controller.
  void EveryKuangSetarray();
  void EveryKuangAttDownCheck();
  bool RestoreAfterUndo(KuangAtt& frame, int TotalStep);

 private:
  static std::vector<Cells> SeatCells(const std::vector<KuangAtt*>& frames);
  // EveryLayerArray from the frames' cells (`seats`, parallel to `frames`).
  void Occupy(const std::vector<KuangAtt*>& frames, const std::vector<Cells>& seats, int layerCount);
};
