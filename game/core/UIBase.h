#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/UIType.h"

// Base of every panel: how a panel comes into view and leaves it. The fields are set by the
// panel's template; PanelType by the manager when it loads the panel.
class UIBase : public engine::Component {
 public:
  engine::WeakRef<engine::Transform> bgform;                // the main box, may be empty
  engine::WeakRef<engine::ui::CanvasGroup> canvasGroup;     // alpha and input, may be empty
  std::vector<engine::WeakRef<engine::GameObject>> objs3D;  // 3D objects shown on the panel
  UIType PanelType = UIType::MAIN;
  bool canBackKey = false;  // goes on the back stack; the back key may close it
  bool isBusy = false;      // while set the back key leaves the panel alone

  virtual void OnShow(bool animation);
  virtual void OnHide(bool animation);
  virtual void OnPause();
  virtual void OnResume();
  virtual void RefreshUI() {}
  virtual void AndroidKeyBack() {}
  virtual void init(const std::any& /*param*/) {}

  static constexpr float kShowFade = 0.3f, kShowScale = 0.35f, kHideTime = 0.35f, kQuickFade = 0.2f;

 protected:
  // Hides the panel for good at the end of a hide: inactive and behind the others.
  void Deactivate();
  void KillTweens();
  void Fade3D(float alpha, float meshSeconds);
};
