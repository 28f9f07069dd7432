#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
namespace ui {
class RectTransform;
}
class Camera;
}  // namespace engine

class KuangAtt;
class KuangUnitAtt;

// One object of the stacked-frame mode: sits in a frame unit until picked, then flies into the
// tray and spins there. Some wear a gold coat that cracks while other objects are picked.
class Emoji_Model_2 final : public engine::Component {
 public:
  static constexpr const char* kBodyName = "Emoji_EMO";
  static constexpr const char* kGoldName = "GOLD";
  static constexpr int kGoldStages = 4;
  // Deepest layer on which the coat still cracks.
  static constexpr int kCrackMaxLayer = 3;
  static constexpr float kHighlightScale = 1.1f;
  static constexpr float kHighlightTime = 0.1f;
  static constexpr float kSpinTime = 3.5f;      // one rock to each side and back, in the tray
  static constexpr float kSwayDegrees = 28.0f;  // far enough to show it is 3D, never edge-on
  static constexpr float kBackTime = 0.3f;
  static constexpr long kVibrateMs = 30;

  // Template values and state, in the order the design lists them.
  int emojiID = 0;
  std::string EmojiName;
  int BoxIndex = -1;
  int EmojiState = -1;  // -1 normal, -2 merging
  std::vector<engine::MeshRenderer*> meshFilters;
  glm::vec3 initscale{1.0f};
  bool IsChoose = false;
  bool IsCanClick = true;
  bool IsaNIM = false;
  engine::Tween IsMoveTween;  // its running move inside the tray, or none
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
  KuangUnitAtt* kuangUnitAtt = nullptr;
  KuangAtt* kuangAtt = nullptr;
  float UnitBelong = 0.0f;
  int TotalStep = 0;
  glm::vec3 InitPos{0.0f};
  std::array<std::shared_ptr<engine::Mesh>, kGoldStages> mesh;
  std::optional<engine::Material> GoldMaterial;  // none: the object can never be gold
  engine::Material InitMaterial;
  engine::ParticleSystem* GoldPar = nullptr;
  std::array<engine::ParticleSystem*, 2> GoldClickPar{nullptr, nullptr};
  int MeshGoldIndex = 0;
  glm::vec3 EMOJI_EMO_SIZE{1.0f};
  bool IsDestory = false;
  engine::Tween oTween;     // the spin, or none
  engine::Tween oTweenFly;  // kept for the record; nothing flies through it

  // Full reset; runs on every activation, at creation and on return to the unit.
  void initdata(std::function<void()> action = nullptr);
  // Reset that keeps the gold coat (re-seating by the change booster).
  void initdata_skill(std::function<void()> action = nullptr);
  // Tray size of this kind.
  void AnyPreSize();
  static float TraySizeOf(int kind);

  void LayerInLight();
  void LayerOutLight();

  // The tap pick: hands the object to the tray.
  void OnclickObj();
  // The magnet's pick (to the tray) and the lightning's (to the marks, never undone)
  // (Emoji_Model_2_Skill.cpp).
  void OnclickObj_Noraml_Skill_Citie();
  void Skill_Light_OnclickObj_Model2(int index);
  void AnimFly();

  void BecomeGold();
  void CickOtherItem();
  void ClickGoldItem();
  void ShowGoldEfPartic(const glm::vec3& position);

  void Skill_Back2_Remove();
  void ReleasePool();
  void DaFengChe();

  engine::Transform* Body() const;
  engine::Transform* Gold() const;
  // The frame's current layer, or -1 without a frame.
  int FrameLayer() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  // The part of both resets that puts the object back as a fresh one in its unit.
  void ResetPose(std::function<void()> action);
  void RemoveFromUnitList();
  // The common steps of every pick: out of the unit into the staging parent, and afterwards.
  void LeaveUnit();
  void AfterLeaving(bool spin);
  void SetCollidersTrigger(bool trigger);
  void ShowGold(int stage, bool gold);
  void HideGold();
  void FireBoosterItem();
  void RestoreFramesAfterUndo();
  // Set while the object itself is switched off (parked): its next activation is a fresh one.
  bool resetOnEnable_ = true;
};
