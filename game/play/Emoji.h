#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class RigidBody;
}  // namespace engine

// One object of the heap mode: a small model with a dynamic body lying in the heap until it is
// picked, then resting and spinning in the tray. It sizes itself from its main mesh, reacts to
// the fan and the drop, pulls itself back into the box when physics throws it out, and goes
// back to the heap on undo.
class Emoji final : public engine::Component {
 public:
  static constexpr const char* kBodyName = "Emoji_EMO";
  static constexpr const char* kPickableTag = "Emoji";
  static constexpr const char* kParkedTag = "Player";  // a tutorial object not yet free
  static constexpr float kHighlightScale = 1.1f;
  static constexpr float kHighlightTime = 0.1f;
  static constexpr float kSpinTime = 7.0f;
  static constexpr float kBackTime = 0.3f;
  static constexpr long kVibrateMs = 30;
  // The box an object thrown out of the heap reappears in (heap coordinates).
  static constexpr glm::vec3 kRespawnMin{-6.5f, 6.5f, -6.5f};
  static constexpr glm::vec3 kRespawnMax{6.5f, 12.0f, 10.0f};

  // Template values and state, in the order the design lists them.
  int emojiID = 0;
  int BoxIndex = -1;
  int EmojiState = -1;                             // -1 normal, -2 being removed
  std::vector<engine::MeshRenderer*> meshFilters;  // the first is the main mesh
  bool IsChoose = false;
  bool IsCanClick = true;
  bool IsaNIM = false;
  engine::Tween IsMoveTween;
  bool IsOnceStart = false;
  bool IsForceDown = false;
  bool IsFixedPos = false;
  glm::vec3 AfterClickPos{0.0f};
  glm::vec3 AfterClickQua{0.0f};
  engine::Bounds ModelBounds;
  float MaxBounsPos = 0.0f;
  float InitPreSize = 0.0f;
  glm::vec3 InitClickSize{0.0f};
  bool IsCollectItem = false;
  bool IsProSkillItem = false;
  engine::ParticleSystem* EffectPar = nullptr;
  engine::Tween oTween;

  // The heap scale of a main mesh whose largest edge is `maxEdge`, and the tray scale; both kept
  // above zero for large meshes.
  static float PreSizeFor(float maxEdge);
  static float ClickSizeFor(float maxEdge);
  // The fan's push direction from a random unit vector: upward, at most 70 degrees off straight
  // up, tilted toward up in the vector's own vertical plane.
  static glm::vec3 FanDirection(glm::vec3 random);

  // Reset: runs on every activation with no action; with one, the action runs instead of making
  // the object solid and dynamic.
  void initdata(std::function<void()> action = nullptr);
  void LayerInLight();
  void LayerOutLight();
  // The pick: out of the heap into the tray.
  void OnclickObj();
  // The drop push: 20 units a second straight down.
  void AddForceDown();
  void DaFengChe();
  // Undo: stops whatever moves it, flies back to where it was picked and falls into the heap;
  // pickable again once it has landed there.
  void ReturnToHeap();
  void Skill_Back_Init();
  void AnimFly();
  void InitObjRotate();
  void ReleasePool();
  // Stopped and no longer pickable (struck by the lightning).
  void Strike();

  // In the heap: dropped (or placed) and neither picked nor on its way back.
  bool InHeap() const { return inHeap_; }
  void SetInHeap(bool inHeap) { inHeap_ = inHeap; }
  engine::RigidBody* Body() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void ComputeSizes();
  void SetCollidersTrigger(bool trigger);
  void SetMeshLayer(int layer);
  void WatchBounds();
  void StopTweens();

  bool resetOnEnable_ = true;
  bool sized_ = false;
  bool inHeap_ = false;
  float wallTop_ = 1e9f;  // the far wall's z, read once
};
