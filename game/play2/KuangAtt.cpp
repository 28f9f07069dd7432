#include "game/play2/KuangAtt.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/play/GamePlayController.h"

void KuangAtt::InitData() {
  if (tween.IsActive()) tween.Kill();
  tween = engine::Tween{};
  const float x = transform().localPosition().x;
  transform().SetLocalPosition({x, 0.0f, 0.0f});
  StepOfEnd = 0;
  Kuang_Index = 0;
  CurRemainUnitNum = 0;
  FallDownLayer = 0;
  StepOfLayer.clear();
  ShowThin();
}

void KuangAtt::SetUp(int kuangIndex, int layer) {
  Kuang_Index = kuangIndex;
  Layer_0 = CurLayer = layer;
  CurRemainUnitNum = static_cast<int>(UnitSize.size());
  // The unit records are kept from build to build, so pointers held elsewhere stay valid.
  CurKuangUnitAtt.resize(UnitSize.size());
  for (std::size_t u = 0; u < UnitSize.size(); ++u) {
    if (!CurKuangUnitAtt[u]) CurKuangUnitAtt[u] = std::make_unique<KuangUnitAtt>();
    KuangUnitAtt& unit = *CurKuangUnitAtt[u];
    unit.kuangAtt = this;
    unit.Kuang_Index = kuangIndex;
    unit.Kuang_Unit_Index = static_cast<int>(u);
    unit.Kuang_Unit_Transform = u < Live_Point.size() ? Live_Point[u] : nullptr;
    const float size = UnitSize[u];
    unit.unit = (size == 1.0f || size == 1.5f || size == 2.0f) ? size : 0.0f;
  }
  ShowKuang();
}

void KuangAtt::ShowKuang() {
  if (CurLayer == 0) ShowThick();
}

void KuangAtt::ShowThick() {
  if (mesh_thin) mesh_thin->SetActive(false);
  if (mesh_thick) mesh_thick->SetActive(true);
}

void KuangAtt::ShowThin() {
  if (mesh_thick) mesh_thick->SetActive(false);
  if (mesh_thin) mesh_thin->SetActive(true);
}

void KuangAtt::MoveLayers(int layers) {
  // A move still running jumps to its end first, so the new one starts from the right height.
  if (tween.IsActive()) tween.Complete();
  const float to = transform().localPosition().y + kLayerHeight * static_cast<float>(layers);
  tween = engine::Tweens::MoveAxis(transform(), 1, to, kMoveSeconds, true);
  tween.OnComplete([this] { tween = engine::Tween{}; });
}

void KuangAtt::FallDown() {
  if (FallDownLayer == 0) return;
  MoveLayers(-FallDownLayer);
  if (CurLayer == 0) ShowThick();
}

void KuangAtt::AnlyStep() { StepOfLayer.push_back(CurLayer); }

void KuangAtt::UpWard(int CurBackIndex) {
  // A step below 1 (a pick made before the counter was raised) has no record: stay put.
  const bool recorded = CurBackIndex >= 1 && CurBackIndex <= static_cast<int>(StepOfLayer.size());
  if (!recorded) {
    spdlog::info("frame {}: no layer recorded for step {}; it stays on layer {}", Kuang_Index, CurBackIndex, CurLayer);
  }
  const int t = recorded ? StepOfLayer[static_cast<std::size_t>(CurBackIndex - 1)] : CurLayer;
  StepOfLayer.push_back(t);  // the undo is a step of its own
  if (CurLayer == t) return;
  if (t > 0) ShowThin();
  MoveLayers(t - CurLayer);
  CurLayer = t;
}

void KuangAtt::AnimDestoryKuang(int pickCounter) {
  StepOfEnd = pickCounter;
  gameObject().SetActive(false);
}

void KuangAtt::AnimDestoryKuang() {
  GamePlayController* controller = GamePlayController::instance.get();
  AnimDestoryKuang(controller ? controller->ControllerOfStep : 0);
}

void KuangAtt::OnDestroy() {
  if (tween.IsActive()) tween.Kill();
}
