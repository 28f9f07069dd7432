#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"

// The service root: one persistent object that carries the services talking to the outside
// (analytics, and the services added to it: the ad dispatcher and networks, the cross-promotion),
// starts them in order and lets them release, last first, when the application quits. The root
// knows none of them: game/ads/ServiceRoot.h starts it with the game's services.
class SDKManager : public engine::Component {
 public:
  static inline engine::WeakRef<SDKManager> Instance;
  static inline engine::WeakRef<engine::GameObject> rootObj;
  static inline std::vector<std::function<void()>> singletonReleaseList;

  // An object named "SDKManager" carrying the root, with analytics started. A second root
  // removes itself and the first is returned.
  static SDKManager* Create();

  template <class T>
  void AddSingleton() {
    engine::GameObject* root = rootObj.get();
    if (!root || root->GetComponent<T>()) return;
    T* service = root->AddComponent<T>();
    Singleton<T>::SetInstance(service);
    service->Init();
    engine::WeakRef<T> ref(service);
    singletonReleaseList.push_back([ref] {
      if (T* s = ref.get()) s->Release();
    });
  }

  // Runs the release actions from the last to the first (once).
  static void ReleaseAll();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct QuitHook : engine::EngineSystem {
    void OnQuit() override { SDKManager::ReleaseAll(); }
  };
  std::unique_ptr<QuitHook> quitHook_;
};
