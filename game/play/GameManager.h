#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/SaveData.h"

class LevelHud;
class PrefabSetting;
class JsonList;
class CreateEmoji;
class Store;
class CreateEmoji_Model_1;
class SkillHandler_Model_1;
class SkillHandler_Model_2;
class Store_Model_2;

// The hub of the game scene: references to the scene's services and to both modes' roots, trays
// and HUDs (as the level sees them, LevelHud), the two gates on the player's input, the level's
// single decision and the per-level progress records.
// The scene sets the references on an inactive object and then activates it: Awake is the
// start-up (data tables, templates, listeners), so everything it reads must be in place first.
class GameManager : public engine::Component {
 public:
  GameManager();
  ~GameManager() override;

  static GameManager* Instance() { return instance.get(); }
  static inline engine::WeakRef<GameManager> instance;

  LevelHud* gameSceneUI = nullptr;  // Mode 1 HUD
  PrefabSetting* prefabSetting = nullptr;
  // The data tables; made by the manager at start-up when the scene gives none.
  JsonList* jsonList = nullptr;
  CreateEmoji* createEmoji = nullptr;
  engine::Transform* PoolTranform = nullptr;
  ::Store* Store = nullptr;  // Mode 1 tray
  engine::GameObject* Mode_1 = nullptr;
  Store_Model_2* StoreModel2 = nullptr;
  engine::GameObject* Mode_2 = nullptr;
  engine::Transform* EmojiObjStaging = nullptr;
  LevelHud* gameSceneUI_Model_2 = nullptr;               // Mode 2 HUD
  SkillHandler_Model_2* skillHandler_Model_2 = nullptr;  // Mode 2 boosters
  int CurLevelClickedObjNum = 0;
  Model_2_ReadyStartProGame model_2_ReadyStartProGame;
  Model_2_GameProData model_2_GameProData;
  Model_2_AfterGameProData model_2_AfterGameProData;
  bool CanClickGameEmoji = false;
  bool CanUseSkill = false;
  Model_1_ReadyStartProGame model_1_ReadyStartProGame;
  Model_1_GameProData model_1_GameProData;
  Model_1_AfterGameProData model_1_AfterGameProData;
  engine::GameObject* Gird8unlock = nullptr;
  // The heap mode's spawner (the heap's parent) and boosters.
  CreateEmoji_Model_1* createEmoji_Model_1 = nullptr;
  SkillHandler_Model_1* skillHandler_Model_1 = nullptr;
  // The mode of the level being played, or played last: 1 the heap, 2 the stacks.
  int PlayMode = 2;
  // That mode's HUD.
  LevelHud* PlayedSceneUI() const { return PlayMode == 1 ? gameSceneUI : gameSceneUI_Model_2; }

  // A level is decided once: the win, a full tray or the clock at zero. The first decision stops
  // both HUDs' countdowns and closes both gates and returns true; any later one returns false
  // and must change nothing. The decision is cleared when a level starts (StartGame) and by a
  // revive that resumes play.
  bool DecideLevel();
  bool LevelDecided() const { return levelDecided_; }
  void ReopenLevel() { levelDecided_ = false; }

  // The heap mode's objects go back to the pool: out of the scene and the physics.
  void ClearHeap();

  // The HUD of the mode whose scene root is active (Mode 2 first), or null.
  LevelHud* ActiveSceneUI() const;

  // The level is being played: undecided, and no pause, revive, level-end or guide screen over
  // it. Timed clock restarts of the boosters happen only then.
  bool LevelInPlay() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddListeners();

  std::unique_ptr<JsonList> ownedJsonList_;
  bool levelDecided_ = false;
};
