/*
 * Brings the game up in one of two ways. BootGame loads the data, builds the game scene and goes
 * straight into a level; LaunchGame registers the game scene with its roots hidden and opens the
 * start scene instead. Both refuse to run inside a frame, and both open the preferences and
 * register the panel templates before they touch UIManager. The two level starters need the game
 * scene's objects to exist and return false otherwise.
 */
#include "content/scenes/GameBoot.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "content/panels/Panels.h"
#include "content/scenes/GameScene.h"
#include "content/scenes/StartScene.h"
#include "engine/core/Engine.h"
#include "engine/host/DataDir.h"
#include "engine/prefs/Prefs.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"

namespace content {

bool BootGame(const GameBootOptions& options) {
  if (engine::Engine::Get().inFrame()) {
    spdlog::error("the game boots between frames, not inside one");
    return false;
  }
  if (!engine::Prefs::IsOpen()) engine::Prefs::Open(engine::DataDir::GetDataDir());
  DataManager::LoadGameDataFromJson();
  if (options.level) {
    if (*options.level < 1) {
      spdlog::error("level {} does not exist; levels start at 1", *options.level);
      return false;
    }
    // Set before the scene is built and the level started; without the option the saved level
    // stays as it is.
    SaveData::Instance().CurLevelID = *options.level;
  }
  RegisterPanelTemplates();
  UIManager::Instance();

  GameScene::Options scene{options.pictures, options.autoplay};
  scene.developer = options.developer;
  GameScene::Register(scene);
  try {
    engine::Engine::Get().scenes().LoadScene(GameScene::kName);
  } catch (const std::exception& e) {
    spdlog::error("the game scene could not be built: {}", e.what());
    return false;
  }
  // Any mode other than 1 starts Mode 2.
  return options.mode == 1 ? StartModel1Level() : StartModel2Level();
}

bool LaunchGame(const GameBootOptions& options) {
  if (engine::Engine::Get().inFrame()) {
    spdlog::error("the game launches between frames, not inside one");
    return false;
  }
  if (!engine::Prefs::IsOpen()) engine::Prefs::Open(engine::DataDir::GetDataDir());
  RegisterPanelTemplates();
  UIManager::Instance();
  GameScene::Options scene{options.pictures, options.autoplay};
  scene.rootsHidden = true;
  scene.developer = options.developer;
  GameScene::Register(scene);
  StartScene::Register(options.developer);
  engine::Engine::Get().scenes().LoadScene(StartScene::kName);
  // Success means the start panel is showing, not just that the scene loaded.
  return UIManager::Instance().IsActive(UIType::START);
}

bool StartModel2Level() {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm || !controller || !gm->Mode_2) {
    spdlog::error("no game scene to start a level in");
    return false;
  }
  // The other mode's root is optional, while this mode's own root was required above.
  if (gm->Mode_1) gm->Mode_1->SetActive(false);
  gm->Mode_2->SetActive(true);
  // Shown for every value except 1.
  if (gm->Gird8unlock) gm->Gird8unlock->SetActive(gm->model_2_ReadyStartProGame.ReadyGird8Num != 1);
  controller->PlayGame_Model2();
  return true;
}

bool StartModel1Level() {
  GameManager* gm = GameManager::Instance();
  GamePlayController* controller = GamePlayController::instance.get();
  if (!gm || !controller || !gm->Mode_1) {
    spdlog::error("no game scene to start a level in");
    return false;
  }
  // Roots are switched before play begins, so the level starts with its own root active and the
  // other hidden.
  if (gm->Mode_2) gm->Mode_2->SetActive(false);
  gm->Mode_1->SetActive(true);
  controller->PlayGame();
  return true;
}

}  // namespace content
