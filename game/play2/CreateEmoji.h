#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/JsonRecords.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Emoji_Model_2;
class GamePlayController;
class JsonList;
class KuangAtt;
class KuangStack;
class KuangUnitAtt;
class PrefabSetting;

// The spawner of the game scene. Its Mode 2 half builds a level's frame stack: it draws the
// layer kinds by weight under the placement rules, builds and registers the frames and their
// units, has the level analysed, fills every unit with an object and opens the level.
class CreateEmoji : public engine::Component {
 public:
  using Cells = std::array<int, kLayerPlanCells>;
  // A draw gives up after this many tries in all and goes on with what it has.
  static constexpr int kMaxTries = 1000;

  engine::Transform* Model_2_CreatePlace = nullptr;   // parent of the frame groups
  std::vector<Emoji_Model_2*> ObjCreateIndex_Model2;  // the level's objects in creation order
  std::vector<int> layers;                            // layer kinds of the level, layer 0 first
  std::vector<int> rangeid;                           // candidate order of the current draw
  int Index = 0;                                      // position in rangeid of the current candidate
  std::vector<std::pair<int, int>> LevelWeights;      // (layer kind, weight), kinds 1 ... 14 in order
  int CurNum = 0;                                     // units still wanted during the draw
  int currentLayer = 0;                               // the last layer kind chosen
  int numberOfMaxLayers = 100;
  int failerror = 0;  // tries of all draws; carries over from level to level
  int NeiFor = 0;     // full failed passes over rangeid for the current layer

  // Builds and starts the current Mode 2 level.
  void CreateKuang();

  // Layer draw.
  void TestSub();
  void GetLevelListData();
  std::vector<int> SelectIdsByWeight(const std::vector<std::pair<int, int>>& weights);
  int GetRandomLayer() const;
  bool IsValidCombination(int Lastunit, int& Nextunit);
  Cells CombineLayers(int Lastunit, int Nextunit) const;
  static std::vector<std::vector<int>> GetConsecutiveIndicesOfOnes(const Cells& array);
  void AgainCheckIndex();
  static int ReturnCurUseNum(int curlayer);
  // Draws `layers` for the level record's Num (steps 1-4 of the choice).
  void ChooseLayers();

  // Frame building: one frame group per entry of `layers`, under Model_2_CreatePlace. Returns
  // the frame group of layer 0 (or null).
  engine::GameObject* BuildKuang();

  // Where every object of the level goes: (kind, unit, unit size of the unit's list).
  struct Placement {
    int kind = 0;
    KuangUnitAtt* unit = nullptr;
    float size = 0.0f;
  };
  // Orders the unit lists (shuffles them; level 1 keeps its first three size-2 units) and
  // assigns every object of SortidList/SortCurNum a unit. When the units run out, creating
  // stops at the last whole triple: the triples that did not get all their units are taken off
  // SortCurNum and NumList (logged), so every count stays a multiple of 3 and the level can be
  // cleared.
  std::vector<Placement> PlanEmojiUnits();
  // Creates the objects of the level in their units.
  void CreteEmojiObj();
  void Fix_Model_2_Create(int emojiid, KuangUnitAtt* parent, float unit);

  // First-level tutorial: the object at `clickindex` of the Mode 2 creation list becomes
  // pickable (level 1 only); _2 makes all of them pickable.
  void TurSpecialProcessing(int clickindex);
  void TurSpecialProcessing_2();
  // Seats one object in a unit for the change booster, keeping its gold coat.
  void Skill_Change_Model_2_Create(Emoji_Model_2* obj, KuangUnitAtt* parent);

  // The controller, tables and template registry this spawner works with (by default the
  // scene's, through GameManager).
  void Use(GamePlayController* controller, JsonList* tables, PrefabSetting* templates);

 private:
  GamePlayController* Controller() const;
  JsonList* Tables() const;
  PrefabSetting* Templates() const;
  const Model2_LevelData* LevelRecord() const;
  const KuangData* Kind(int kind) const;
  // Counts one try of a draw; true when it reached the limit (the counter starts over).
  bool CountTry();
  // Settles the fresh stack and opens the level (steps 9-14 of the build).
  void OpenLevel(engine::GameObject* layer0Group);

  // The runs of a layer kind's cells (GetConsecutiveIndicesOfOnes of its arraySeat), worked
  // out once per table record; none for a kind without a record.
  const std::vector<std::vector<int>>& SeatRuns(int kind);

  struct SeatRunsCache {
    bool filled = false;
    std::vector<std::vector<int>> runs;
  };
  std::map<const KuangData*, SeatRunsCache> seatRuns_;
  GamePlayController* controller_ = nullptr;
  JsonList* tables_ = nullptr;
  PrefabSetting* templates_ = nullptr;
};
