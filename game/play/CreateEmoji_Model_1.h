#pragma once
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}
class Emoji;

// The heap mode's spawner: it takes the level's objects from the pool, parks them in the
// staging area (kinematic, out of sight), then drops them in batches from above the box so that
// they fall into a heap, and opens the level when the last batch is down. Level 1 places its
// objects at the tutorial spots instead. Dropped objects hang under this object, the heap's
// parent, which shares its coordinates with the tray.
class CreateEmoji_Model_1 : public engine::Component {
 public:
  // Draws of a free staging spot before the one with the most room is taken.
  static constexpr int kMaxStagingDraws = 200;
  static constexpr glm::vec3 kStagingMin{-6.5f, 6.5f, -6.5f};
  static constexpr glm::vec3 kStagingMax{6.5f, 12.0f, 10.0f};
  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kDropSpread = 2.0f;

  // Scene values and state, in the order the design lists them.
  engine::Transform* turpos = nullptr;  // its children are level 1's tutorial spots
  int turposchild = 0;
  engine::Transform* CreatePlace = nullptr;
  engine::Transform* TrunOutPoint = nullptr;
  std::vector<Emoji*> ObjCreateIndex;
  std::vector<Emoji*> emojis;
  std::deque<Emoji*> emojiQueue;
  float asadassd = 1.5f;
  float asd = 0.025f;
  int sdsd = 3;
  float viracontinue = 0.0f;
  float minDistance = 1.0f;

  // Creates `Size` objects of kind `emojiid`; returns how many were made (fewer when the kind
  // has no template or level 1 runs out of tutorial spots).
  int FixCreate(int emojiid, int Size);
  // Shuffles the created objects and starts dropping them.
  void GuanDaoCrete();
  // A free staging spot (local to CreatePlace); after kMaxStagingDraws the roomiest one drawn.
  glm::vec3 GetRandomPosition() const;
  static glm::vec3 GetRandomRatation();
  bool IsTooCloseToOtherObjects(const glm::vec3& world) const;
  // Level 1: tutorial object `clickindex` becomes pickable; _2: all of them.
  void TurSpecialProcessing(int clickindex);
  void TurSpecialProcessing_2();
  // Every object of the level goes back to the pool: the heap leaves the scene and the physics.
  void ClearHeap();
  // Objects of the level still in the heap (dropped, not picked).
  std::vector<Emoji*> InHeap() const;
  bool Dropping() const { return dropping_; }

 protected:
  void Awake() override;

 private:
  engine::Routine Drop();
  void OpenLevel();
  bool dropping_ = false;
};
