#pragma once
#include <algorithm>
#include <string>

#include "content/panels/PanelKit.h"
#include "content/panels/Panels.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/UIManager.h"
#include "tests/engine/ui/UITest.h"

// A panel that counts what the manager asks of it.
class ProbePanel : public UIBase {
 public:
  int resumes = 0, keyBacks = 0, refreshes = 0;
  void OnResume() override {
    ++resumes;
    UIBase::OnResume();
  }
  void AndroidKeyBack() override { ++keyBacks; }
  void RefreshUI() override { ++refreshes; }
};

class ProbeRatePanel : public ProbePanel, public ExitPrompt {
 public:
  bool isExit = false;
  void SetIsExit(bool exit) override { isExit = exit; }
};

// The manager with the game's templates plus probe panels:
// SETTING and PAUSE close with the back key, MAIN does not, RATE is the exit prompt.
class PanelTest : public UITest {
 protected:
  PanelTest() {
    content::RegisterPanelTemplates();
    RegisterProbe<ProbePanel>(UIType::SETTING, true);
    RegisterProbe<ProbePanel>(UIType::PAUSE, true);
    RegisterProbe<ProbePanel>(UIType::MAIN, false);
    RegisterProbe<ProbeRatePanel>(UIType::RATE, true);
    UIManager::Instance();  // the game makes its canvas at start-up
  }

  template <class T>
  static void RegisterProbe(UIType type, bool backKey) {
    UIManager::RegisterPanel(type, [backKey](engine::Transform* parent) {
      engine::GameObject* root = content::panels::MakeFullScreen("probe", parent);
      auto* panel = root->AddComponent<T>();
      panel->canvasGroup = root->AddComponent<engine::ui::CanvasGroup>();
      panel->bgform = &content::panels::MakeImage("box", &root->transform(), "panel", {800, 600})->transform();
      panel->canBackKey = backKey;
      return root;
    });
  }

  UIManager& ui() { return UIManager::Instance(); }
  template <class T = ProbePanel>
  T* Probe(UIType type) {
    return ui().GetPanel<T>(type);
  }
  long Entries(UIType type) {
    UIBase* p = ui().GetPanel(type);
    return std::count_if(ui().panelStack.begin(), ui().panelStack.end(), [p](const auto& e) { return e.Is(p); });
  }
  void BackKey() {
    engine::Input::PressKey(engine::Input::Key::Escape);
    Frame();
    engine::Input::ReleaseKey(engine::Input::Key::Escape);
    Frame();
  }
};
