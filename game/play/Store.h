#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Emoji;

// The tray of the heap mode: picked objects grouped by kind, a flight into the slot, three of a
// kind merge, the level's targets counted down, the win when the last target is taken and the
// loss when a pick leaves the tray full. It also serves the undo and the lightning.
class Store : public engine::Component {
 public:
  static constexpr int kBaseCapacity = 7;
  static constexpr float kDecisionDelay = 1.0f;
  static constexpr float kSpreadX = 0.7f;
  static constexpr float kShrinkTime = 0.2f;
  static constexpr float kTipTime = 0.35f;
  static constexpr float kTipHold = 1.0f;

  // Scene values and state, in the order the design lists them.
  std::vector<engine::Transform*> storebox;  // slots, left to right; at least 8
  std::vector<Emoji*> EemojiList;            // the objects in the tray, left to right
  std::vector<Emoji*> duplicates;            // the kind that reached three on the last placement
  float duration = 0.15f;
  Emoji* midObject = nullptr;
  Emoji* firstObject = nullptr;
  Emoji* thirdObject = nullptr;
  engine::Transform* Skill_LightPar = nullptr;
  int AddCurI = 0;
  int ClickIndex = 0;
  engine::GameObject* tip7 = nullptr;
  engine::GameObject* tip8 = nullptr;
  engine::Tween tween1;
  engine::Tween tween2;
  // The cover over the eighth slot (this tray's own).
  engine::GameObject* Gird8unlock = nullptr;

  // C: 7 plus the pre-level extra slot.
  int Capacity() const;
  // Takes a picked object. Nothing for no object.
  void HandleClick(Emoji* emoji);
  // Restarts the spin of every object in the tray.
  void AllEmojiIniteRoteAnim();

  // Boosters (Store_Skills.cpp).
  // Undo: the rightmost object goes back to the heap; false with nothing to undo.
  bool Skill_Back();
  bool CanUndo() const;
  // Lightning: three objects of a filler kind with objects left vanish; false (nothing done)
  // when no such kind has three.
  bool Skill_Light();
  // The lightning's kind (-1 for none) and its three objects (fewer when it cannot strike).
  int Skill_LightGetEmojiID() const;
  std::vector<Emoji*> Skill_LightGetObj(int kind) const;

  std::size_t MergesRunning() const { return merging_.size(); }

 protected:
  void Awake() override;

 private:
  void PlaceObjectInBox(Emoji* obj);
  void ReshQue(Emoji* newobj, std::function<void()> action);
  void MoveClickPre(std::function<void()> action);
  engine::Routine TweenRemove(Emoji* mid, Emoji* first, Emoji* third);
  void FinishMerge(Emoji* o);
  void ClickCollevtItem(Emoji* item);
  void CheckInGameScene(Emoji* clickedObject);
  void TrayFull();
  void LowSpace();
  void AudioManagerRangeMerge();
  void TutorialStep();
  void OnLevelEnd(int result);
  void Flourish(engine::Transform* slot, const char* effect);
  glm::vec3 SlotPosition(int index) const;
  // Counts one more (or one fewer) object of `kind` into the tray.
  static void CountTaken(int kind, int delta);

  std::vector<Emoji*> merging_;
  std::vector<Emoji*> vanishing_;                             // collection and booster items on their way out
  std::vector<engine::WeakRef<engine::GameObject>> strikes_;  // lightning effects still showing
  void ReleaseStrike(engine::GameObject* effect);
};
