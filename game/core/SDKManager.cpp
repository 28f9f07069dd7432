/*
 * Sets up the single service root and runs the services' release actions at quit. Awake decides
 * which root survives and hooks into the engine, whose quit call leads to ReleaseAll.
 */
#include "game/core/SDKManager.h"

#include <spdlog/spdlog.h>

#include "game/core/OurGameAnalysis.h"
#include "game/data/StoredKeys.h"
#include "game/net/AppConfig.h"

SDKManager* SDKManager::Create() {
  engine::GameObject* go = engine::GameObject::Create("SDKManager");
  auto* root = go->AddComponent<SDKManager>();
  return Instance.Is(root) ? root : Instance.get();
}

void SDKManager::Awake() {
  if (Instance) {
    spdlog::info("a second service root removes itself");
    engine::Destroy(&gameObject());
    return;
  }
  AppConfig::Get();  // addresses and the host's store settings, before any service asks
  rootObj = &gameObject();
  engine::DontDestroyOnLoad(&gameObject());
  Instance = this;
  singletonReleaseList.clear();
  quitHook_ = std::make_unique<QuitHook>();
  engine::Engine::Get().AddSystem(quitHook_.get());

  OurGameAnalysis::Init(analytics::kAppName, false);
}

void SDKManager::OnDestroy() {
  // A root turned away in Awake has no hook, and the engine may already be gone.
  if (quitHook_ && engine::Engine::Exists()) engine::Engine::Get().RemoveSystem(quitHook_.get());
}

void SDKManager::ReleaseAll() {
  // Emptying the list first makes a second call do nothing.
  auto list = std::exchange(singletonReleaseList, {});
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}
