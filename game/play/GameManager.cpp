/*
 * Runs the scene-wide manager and settles when a level counts as over. Awake claims the static
 * instance, readies the tables, emoji templates and Mode 2 records, then subscribes to the two
 * events that clear and set levelDecided_. From then on DecideLevel succeeds once until the flag
 * is cleared again, and LevelInPlay combines that flag with the open screens and the guide of the
 * played HUD.
 */
#include "game/play/GameManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/PoolManager.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/play/CreateEmoji_Model_1.h"
#include "game/play/LevelHud.h"
#include "game/play/PrefabSetting.h"

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
  // A duplicate leaves before any set-up, so it neither replaces the instance nor reads the tables
  // again nor adds listeners.
  if (instance && !instance.Is(this)) {
    spdlog::warn("a second GameManager was created; it removes itself");
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;

  if (PoolTranform) PoolManager::Instance().SetPoolParent(PoolTranform);
  if (!jsonList) {
    ownedJsonList_ = std::make_unique<JsonList>();
    jsonList = ownedJsonList_.get();
  }
  if (prefabSetting) prefabSetting->InitializeEmojiDictionary();
  jsonList->ReadJsonList();
  DataManager::LoadCollectItem();

  model_2_AfterGameProData = Model_2_AfterGameProData{};
  model_2_ReadyStartProGame = Model_2_ReadyStartProGame{};
  model_2_GameProData = Model_2_GameProData{};

  AddListeners();
}

void GameManager::OnDestroy() {
  // A duplicate is destroyed too, and must not wipe the reference to the manager still in use.
  if (instance.Is(this)) instance = engine::WeakRef<GameManager>{};
}

void GameManager::AddListeners() {
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this,
                                            [this](engine::Component*) { levelDecided_ = false; });
  // A level that has ended cannot be decided again.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this,
                                                 [this](engine::Component*, int) { levelDecided_ = true; });
}

bool GameManager::DecideLevel() {
  if (levelDecided_) return false;
  levelDecided_ = true;
  CanClickGameEmoji = false;
  CanUseSkill = false;
  if (gameSceneUI_Model_2) gameSceneUI_Model_2->StopCountdown();
  if (gameSceneUI) gameSceneUI->StopCountdown();
  return true;
}

bool GameManager::LevelInPlay() const {
  if (levelDecided_) return false;
  // Without a UI manager there are no screens to ask about, so only the flag and the guide count.
  if (UIManager::Exists()) {
    const UIManager& ui = UIManager::Instance();
    for (UIType screen : {UIType::PAUSE, UIType::REVIVE, UIType::GAMEOVER})
      if (ui.IsActive(screen)) return false;
  }
  // A null HUD counts as no guide showing.
  const LevelHud* hud = PlayedSceneUI();
  return !(hud && hud->GuideShown());
}

void GameManager::ClearHeap() {
  if (createEmoji_Model_1) createEmoji_Model_1->ClearHeap();
}

LevelHud* GameManager::ActiveSceneUI() const {
  if (Mode_2 && Mode_2->activeInHierarchy()) return gameSceneUI_Model_2;
  if (Mode_1 && Mode_1->activeInHierarchy()) return gameSceneUI;
  return nullptr;
}
