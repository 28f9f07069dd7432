#pragma once

namespace engine {

// The rendering quality level the game asks for (0 lowest .. 5 highest). Higher levels use a
// finer shadow map.
class QualitySettings {
 public:
  static int GetQualityLevel();
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

}  // namespace engine
