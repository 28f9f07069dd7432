#include "content/scenes/StartScene.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/ShapePainter.h"
#include "game/ads/RewardTestKey.h"
#include "game/ads/ServiceRoot.h"
#include "game/core/SDKManager.h"
#include "game/core/UIManager.h"
#include "game/core/screen/CameraSizeAdapter.h"
#include "game/screens/home/StartPanel.h"

namespace content {
namespace {

void Build(bool developerKeys) {
  // Built inactive: the fitter wakes up with its camera in place and starts the launch.
  engine::GameObject* go = engine::GameObject::Create("Main Camera");
  go->SetActive(false);
  go->SetTag("MainCamera");
  go->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = StartScene::kOrthographicSize;
  camera->backgroundColor = engine::ui::HexColor("#FFE3C2");
  camera->cullingMask = ~(1u << 5);  // layer 5 is the interface's
  auto* adapter = go->AddComponent<CameraSizeAdapter>();
  adapter->AdaDistance = StartScene::kAdaDistance;
  adapter->orthoCamera = camera;
  adapter->OnLaunch = [developerKeys] {
    auto* start = UIManager::Instance().ShowPanel<StartPanel>(UIType::START, false, {});
    if (!start) {
      spdlog::error("the start panel is missing: the game cannot start");
      return;
    }
    // The services outlive this scene; they start after the bar's first frame.
    start->onBarShown = [developerKeys] {
      SDKManager* root = StartServices();
      if (developerKeys) root->gameObject().AddComponent<RewardTestKey>();
    };
    start->LoginMainPanel();
  };
  go->SetActive(true);
}

}  // namespace

void StartScene::Register(bool developerKeys) {
  engine::SceneManager::RegisterBuilder(kName, [developerKeys](engine::Scene&) { Build(developerKeys); });
}

}  // namespace content
