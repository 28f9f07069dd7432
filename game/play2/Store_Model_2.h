#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/play2/KuangStack.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine
class Emoji_Model_2;
class GameManager;

// The tray of the stacked-frame mode: objects grouped by kind, a flight into the slot, three of
// a kind merge and fly to the progress bar, the win when the level's objects are used up, and a
// revive offer when a pick leaves the tray full. It also keeps the pick history for the undo and
// the occupancy plan of the frame stack.
class Store_Model_2 : public engine::Component {
 public:
  static constexpr int kBaseCapacity = 7;
  static constexpr float kWinDelay = 2.5f;
  static constexpr float kReviveDelay = 1.0f;
  static constexpr float kSpreadX = 0.7f;
  static constexpr float kBodyShrinkTime = 0.2f;

  // Scene values and state, in the order the design lists them.
  std::vector<engine::Transform*> storebox;  // slots, left to right (positions only)
  std::vector<Emoji_Model_2*> EemojiList;    // objects in the tray, left to right
  std::vector<Emoji_Model_2*> duplicates;    // the kind that reached three on the last placement
  float duration = 0.2f;
  Emoji_Model_2* midObject = nullptr;
  Emoji_Model_2* firstObject = nullptr;
  Emoji_Model_2* thirdObject = nullptr;
  engine::Transform* Skill_LightPar = nullptr;
  int AddCurI = 0;
  int ClickIndex = 0;
  std::vector<engine::GameObject*> Skill_LightBox_Model2;
  std::vector<Emoji_Model_2*> Last_emoji_Model_2;  // pick history (taps and magnet), pick order
  engine::Transform* CitiePar = nullptr;
  engine::Tween tween1;
  engine::Tween tween2;
  // The frame stack's occupancy and falls (EveryLayerArray lives there).
  KuangStack kuangStack;

  // C: 7 plus the pre-level extra slot.
  int Capacity() const;

  // Takes an object picked by a tap. Nothing for no object.
  void HandleClick(Emoji_Model_2* emoji);
  // Undo: the last picked object goes back to its unit.
  void Skill_Back();

  // Booster intakes and the lightning's flight (Store_Model_2_Skills.cpp).
  // The magnet's pick: into the tray like a tap, its gold collected at once.
  void Skill_Citie_HandleClick_Model2(Emoji_Model_2* emoji);
  // The lightning's pick: counted against the level, flown to mark `index` and away.
  void Skill_Light_HandleClick_Model2(Emoji_Model_2* emoji, int index);
  // The lightning takes a tray object of the struck kind along: out of the tray and the pick
  // history, flown like the others.
  void Skill_Light_TakeFromTray(Emoji_Model_2* emoji, int index);
  void Skill_Light_Model2(Emoji_Model_2* newobj, std::function<void()> action, int index);
  // Takes the lightning carrier from the pool into CitiePar and brings it in.
  void Skill_CreateCITIE();
  // A carrier no flight rides on goes back to the pool (CitiePar cleared).
  void ReleaseIdleCarrier();
  // Objects taken by the lightning that have not yet gone back to the pool.
  std::size_t LightningFlying() const { return lightRiders_.size(); }

  // Frame occupancy and falls, forwarded to kuangStack on the scene's level.
  void EveryKuangSetarray();
  static KuangStack::Cells ReturnArray(std::string_view arr) { return KuangStack::ReturnArray(arr); }
  bool JudgeStopDown(const KuangStack::Cells& arry, int NextLayer, int& gobolLayer) const {
    return kuangStack.JudgeStopDown(arry, NextLayer, gobolLayer);
  }
  void EveryKuangAttDownCheck();

  // The flying effect of a collected gold item, started at a world position (the object's side
  // of it is Emoji_Model_2::ShowGoldEfPartic). The tray owns the effect's life, so it returns to
  // the pool even when the object is merged first.
  void ShowGoldEffect(const glm::vec3& position);

  // The merges whose animation is still running, and the merge effects still flying.
  std::size_t MergesRunning() const { return merging_.size(); }
  std::size_t EffectsFlying() const { return effects_.size(); }

 protected:
  void Awake() override;

 private:
  // Places the object; true when it left the tray holding at least C objects without a merge.
  bool PlaceObjectInBox(Emoji_Model_2* obj);
  void ReshQue(Emoji_Model_2* newobj, std::function<void()> action);
  void MoveClickPre(std::function<void()> action);
  void RemoveAnim(Emoji_Model_2* mid, Emoji_Model_2* first, Emoji_Model_2* third);
  engine::Routine TweenRemove(Emoji_Model_2* mid, Emoji_Model_2* first, Emoji_Model_2* third);
  engine::Routine ShowEfPartic(glm::vec3 position);
  engine::Routine GoldEffect(glm::vec3 position);
  // Takes an effect from the pool and puts it on the HUD, its children at the canvas point of
  // `position` moved by `offset`; null when the scene lacks the pieces.
  engine::GameObject* PlaceEffect(const engine::Prefab* prefab, const glm::vec3& position, glm::vec2 offset);
  void CheckInGameScene(Emoji_Model_2* clickedObject);
  void TrayFull();
  engine::Routine OverGameInvoke();
  void AudioManagerRangeMerge();
  void TutorialStep();
  void initData();
  void OnLevelEnd(int result);
  // The object whose pick emptied its frame: the frame goes and the stack falls.
  void RemoveEmptiedFrame(Emoji_Model_2* emoji);
  glm::vec3 SlotPosition(int index) const;
  void FinishMerge(Emoji_Model_2* o);
  void ReleaseEffect(engine::GameObject* effect);

  engine::Routine Skill_Anim(Emoji_Model_2* emoji, int index);
  glm::vec3 LightTarget(Emoji_Model_2& obj, int index) const;
  void FinishLightFlight(Emoji_Model_2* obj);
  // The level ended: every lightning flight and the carrier go back at once.
  void ReleaseLightning();

  std::vector<Emoji_Model_2*> merging_;
  std::vector<Emoji_Model_2*> lightRiders_;
  engine::WeakRef<engine::GameObject> carrier_;
  std::vector<engine::WeakRef<engine::GameObject>> effects_;
};
