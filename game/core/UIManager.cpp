/*
 * Turns a panel type into a live panel and decides what the back key closes. ShowPanel takes the
 * panel from panelDict or has Load create it under the canvas, then activates it, moves it last
 * and runs OnShow. HidePanel runs OnHide and, when the panel was on top of panelStack, resumes the
 * one beneath. Update watches for Escape and hands it to AndroidKeyBack, which drops stale stack
 * entries before acting on the top. Panels are held by weak references, so lookups have to allow
 * for null.
 */
#include "game/core/UIManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TipPanel.h"

using engine::GameObject;

const std::map<UIType, std::string>& UIManager::UInames() {
  static const std::map<UIType, std::string> names = {
      {UIType::SETTING, "SettingPanel"},   {UIType::MAIN, "MainPanel"},     {UIType::TIP, "TipPanel"},
      {UIType::GAMEOVER, "GameOverPanel"}, {UIType::REVIVE, "RevivePanel"}, {UIType::RATE, "RatePanel"},
      {UIType::PROTOCOL, "ProtocolPanel"}, {UIType::PAUSE, "PausePanel"},   {UIType::REWARD, "RewardPanel"},
      {UIType::OFFNET, "OffNetPanel"},     {UIType::START, "StartPanel"},   {UIType::HEARTSHOP, "HeartShopPanel"},
      {UIType::ITEMSHOP, "ItemShopPanel"}, {UIType::STAR, "StarPanel"},     {UIType::LEVELBOX, "LevelBoxPanel"},
      {UIType::CREDITS, "CreditsPanel"},
  };
  return names;
}

// A type missing from UInames, such as GAME, gives an empty path, which Load reports as an error.
// TIP gives "UIPanel/TipPanel/Prefabs/TipPanel".
std::string UIManager::TemplatePath(UIType type) {
  auto it = UInames().find(type);
  if (it == UInames().end()) return {};
  return "UIPanel/" + it->second + "/" + kTemplateFolder + "/" + it->second;
}

// Stores the template under the same TemplatePath that Load asks for, so a panel has to be
// registered before its first show.
void UIManager::RegisterPanel(UIType type, engine::Prefab::Factory factory) {
  auto it = UInames().find(type);
  if (it == UInames().end()) {
    spdlog::error("panel type {} has no panel name; template not registered", static_cast<int>(type));
    return;
  }
  engine::Resources::Register(TemplatePath(type), engine::Prefab(it->second, std::move(factory)));
}

bool UIManager::Exists() { return static_cast<bool>(instance_); }

UIManager& UIManager::Instance() {
  if (UIManager* live = instance_.get()) return *live;
  if (GameObject* canvas = engine::Engine::Get().scenes().Find(kCanvasName))
    if (auto* found = canvas->GetComponent<UIManager>()) {
      instance_ = found;
      return *found;
    }
  GameObject* go = GameObject::Create(kCanvasName);
  engine::DontDestroyOnLoad(go);
  return *go->AddComponent<UIManager>();  // Awake sets instance_ and the canvas up
}

void UIManager::Awake() {
  // The first live manager wins. A later one leaves before it touches instance_ or adds a canvas.
  if (UIManager* other = instance_.get(); other && other != this) {
    spdlog::warn("a second UIManager on '{}' removes itself", gameObject().name());
    engine::Destroy(this);
    return;
  }
  instance_ = this;
  if (!gameObject().GetComponent<engine::ui::RectTransform>()) gameObject().AddComponent<engine::ui::RectTransform>();
  auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
  // A canvas that is already there keeps its own sorting order; kSortingOrder is given just to one
  // made here.
  if (!canvas) {
    canvas = gameObject().AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = kSortingOrder;
  }
  uiCanvas = canvas;
}

// Null means either never loaded or no longer alive. ShowPanel treats both alike: it loads afresh,
// and Load overwrites the old entry.
UIBase* UIManager::GetPanel(UIType type) const {
  auto it = panelDict.find(type);
  return it == panelDict.end() ? nullptr : it->second.get();
}

UIBase* UIManager::Load(UIType type) {
  const std::string path = TemplatePath(type);
  if (path.empty()) {
    spdlog::error("panel type {} has no panel name", static_cast<int>(type));
    return nullptr;
  }
  const engine::Prefab* prefab = engine::Resources::LoadPrefab(path);
  if (!prefab) return nullptr;
  GameObject* go = engine::Instantiate(*prefab, &transform());
  UIBase* panel = go ? go->GetComponent<UIBase>() : nullptr;
  if (!panel) {
    spdlog::error("template '{}' has no panel component", path);
    // Without this the useless instance would stay behind under the canvas.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  // AndroidKeyBack passes PanelType back to HidePanel, so it must match the key used in panelDict.
  panel->PanelType = type;
  panelDict[type] = panel;
  return panel;
}

UIBase* UIManager::ShowPanel(UIType type, bool aimation, const std::function<void(UIBase*)>& action) {
  // The canvas outlives scenes, and each scene brings its own camera.
  if (engine::ui::Canvas* canvas = uiCanvas.get(); canvas && !canvas->worldCamera)
    canvas->worldCamera = engine::Camera::main();
  UIBase* panel = GetPanel(type);
  if (!panel) panel = Load(type);
  if (!panel) return nullptr;
  if (panel->canBackKey) panelStack.emplace_back(panel);  // every show pushes, on the stack or not
  panel->gameObject().SetActive(true);
  panel->transform().SetAsLastSibling();
  panel->OnShow(aimation);
  if (action) action(panel);
  return panel;
}

void UIManager::HidePanel(UIType type, bool aimation) {
  UIBase* panel = GetPanel(type);
  if (!panel || !panel->gameObject().activeSelf()) return;
  panel->OnHide(aimation);
  if (!panel->canBackKey) return;
  // A panel hidden from lower down leaves its entry in place and resumes nobody; AndroidKeyBack
  // discards the entry once it surfaces.
  if (!panelStack.empty() && panelStack.back().Is(panel)) {
    panelStack.pop_back();
    if (!panelStack.empty())
      if (UIBase* top = panelStack.back().get()) top->OnResume();
  }
}

bool UIManager::IsActive(UIType type) const {
  const UIBase* panel = GetPanel(type);
  return panel && panel->gameObject().activeSelf();
}

void UIManager::DestroyPanel(UIType type) {
  UIBase* panel = GetPanel(type);
  if (!panel) return;
  // A destroyed panel can never be closed again, so it leaves the back stack too.
  std::erase_if(panelStack, [panel](const engine::WeakRef<UIBase>& e) { return !e || e.Is(panel); });
  // With the entry gone, the next ShowPanel of this type loads a new instance.
  panelDict.erase(type);
  engine::Destroy(&panel->gameObject());
}

void UIManager::ShowTip(const std::string& str, float time, bool isWait) {
  auto* tip = dynamic_cast<TipPanel*>(ShowPanel(UIType::TIP, true));
  if (!tip) return;
  tip->SetText(str, time);
  if (isWait) tip->showTouchBg();
}

// There is no call to give a claim back. It lapses when BackKeyClaimed finds the owner destroyed
// or inactive, so an owner shown again later has to claim again.
void UIManager::ClaimBackKey(engine::Component* owner) {
  if (owner) backKeyOwners_.emplace_back(owner);
}

bool UIManager::BackKeyClaimed() {
  std::erase_if(backKeyOwners_, [](const engine::WeakRef<engine::Component>& ref) {
    const engine::Component* owner = ref.get();
    return !owner || !owner->gameObject().activeInHierarchy();
  });
  return !backKeyOwners_.empty();
}

void UIManager::AndroidKeyBack() {
  if (BackKeyClaimed()) return;
  // Entries of panels that were hidden (or destroyed) while not on top would otherwise sit
  // on top for ever and the key would never close anything again.
  while (!panelStack.empty()) {
    UIBase* top = panelStack.back().get();
    if (top && top->gameObject().activeSelf()) break;
    panelStack.pop_back();
  }
  // With no panel left to close, the running level is asked first, and the rating panel opens as
  // the exit prompt if it declines.
  if (panelStack.empty()) {
    if (backKeyInPlay && backKeyInPlay()) return;
    ShowPanel(UIType::RATE, true, [](UIBase* panel) {
      if (auto* prompt = dynamic_cast<ExitPrompt*>(panel)) prompt->SetIsExit(true);
    });
    return;
  }
  UIBase* top = panelStack.back().get();
  // A busy top panel swallows the key; nothing beneath it closes instead.
  if (top->isBusy || !top->canBackKey) return;
  top->AndroidKeyBack();
  // The panel's own reaction runs first. If that already deactivated the panel, HidePanel returns
  // without a second OnHide.
  HidePanel(top->PanelType, true);
}

void UIManager::Update() {
  if (!instance_.Is(this)) return;  // a duplicate on its way out
  if (engine::Input::GetKeyDown(engine::Input::Key::Escape)) AndroidKeyBack();
}
