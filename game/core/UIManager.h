#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "game/core/UIBase.h"
#include "game/core/UIType.h"

// What the back key tells the rating panel when it opens it for leaving the game.
class ExitPrompt {
 public:
  virtual ~ExitPrompt() = default;
  virtual void SetIsExit(bool isExit) = 0;
};

// The panel manager, on the persistent interface canvas "UICanvas": loads each panel from its
// template the first time it is asked for and keeps it, shows and hides panels, keeps the
// stack the back key closes, routes the back key (Escape), and shows the toasts.
class UIManager : public engine::Component {
 public:
  using UIType = ::UIType;
  static constexpr const char* kCanvasName = "UICanvas";
  static constexpr const char* kTemplateFolder = "Prefabs";
  static constexpr int kSortingOrder = 10;  // panels sit over the in-level canvases

  // The live manager; looked up by the canvas name, or made with its canvas on first use.
  static UIManager& Instance();
  static bool Exists();

  // Resource path of a panel's template: "UIPanel/<name>/Prefabs/<name>".
  static std::string TemplatePath(UIType type);
  // Adding a panel type is this one call (from content/panels).
  static void RegisterPanel(UIType type, engine::Prefab::Factory factory);
  static const std::map<UIType, std::string>& UInames();

  std::string uiPath = "UIPanel/";
  engine::WeakRef<engine::ui::Canvas> uiCanvas;
  std::map<UIType, engine::WeakRef<UIBase>> panelDict;
  std::vector<engine::WeakRef<UIBase>> panelStack;  // back() is the top
  // Asked first when the back key finds no panel to close. The Mode 2 HUD answers true when its
  // play area is active and it opened its pause panel; otherwise the rating panel opens.
  std::function<bool()> backKeyInPlay;

  // `action`, when given, runs with the panel right after it is shown. nullptr when the panel
  // has no template (logged).
  UIBase* ShowPanel(UIType type, bool aimation = true, const std::function<void(UIBase*)>& action = {});
  template <class T>
  T* ShowPanel(UIType type, bool aimation, const std::function<void(T*)>& action) {
    T* panel = dynamic_cast<T*>(ShowPanel(type, aimation));
    if (panel && action) action(panel);
    return panel;
  }
  void HidePanel(UIType type, bool aimation = true);
  bool IsActive(UIType type) const;
  void DestroyPanel(UIType type);
  // A toast for `time` seconds; with isWait the input behind it is blocked meanwhile.
  void ShowTip(const std::string& str, float time = 1.5f, bool isWait = false);
  // What the back key does (Update calls it when Escape goes down).
  void AndroidKeyBack();
  // A full-screen view over every panel (an ad) answers the back key itself while it is shown;
  // the key then never reaches the panels behind it.
  void ClaimBackKey(engine::Component* owner);

  const std::map<UIType, engine::WeakRef<UIBase>>& PanelDict() const { return panelDict; }
  UIBase* GetPanel(UIType type) const;
  template <class T>
  T* GetPanel(UIType type) const {
    return dynamic_cast<T*>(GetPanel(type));
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  UIBase* Load(UIType type);
  bool BackKeyClaimed();

  std::vector<engine::WeakRef<engine::Component>> backKeyOwners_;
  static inline engine::WeakRef<UIManager> instance_;
};
