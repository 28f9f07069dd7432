#include "content/scenes/LevelEndInterim.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "content/scenes/GameBoot.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/play/GameManager.h"
#include "game/play2/Store_Model_2.h"
#include "game/screens/level/GameSceneUI.h"

bool LevelEndInterim::HasPanel(UIType type) {
  return engine::Resources::LoadPrefab(UIManager::TemplatePath(type)) != nullptr;
}

void LevelEndInterim::Awake() {
  // The bus calls inactive owners too; switched off, the interim stands aside.
  EventManager<GameSceneEvent, int>::AddListener(GameSceneEvent::OverGame, this, [this](engine::Component*, int r) {
    if (gameObject().activeInHierarchy()) OnOverGame(r);
  });
  EventManager<GameSceneEvent>::AddListener(GameSceneEvent::StartGame, this, [this](engine::Component*) {
    handling_ = false;
    trayFullLost_ = false;
    trayFullFor_ = 0.0f;
  });
}

// The pause entries are the HUD's; they are joined here, after the HUD woke up and wired them.
void LevelEndInterim::Start() {
  if (HasPanel(UIType::PAUSE)) return;
  const GameManager* gm = GameManager::Instance();
  GameSceneUI* hud = gm ? gm->gameSceneUI_Model_2 : nullptr;
  if (hud && hud->PauseButton) hud->PauseButton->onClick.AddListener([this] { PlayOnAfterPause(); });
  UIManager& ui = UIManager::Instance();
  ui.backKeyInPlay = [pause = std::move(ui.backKeyInPlay), self = engine::WeakRef<LevelEndInterim>(this)] {
    const bool paused = pause && pause();
    if (paused && self) self->PlayOnAfterPause();
    return paused;
  };
}

void LevelEndInterim::PlayOnAfterPause() {
  if (!gameObject().activeInHierarchy() || HasPanel(UIType::PAUSE)) return;
  const GameManager* gm = GameManager::Instance();
  GameSceneUI* hud = gm ? gm->gameSceneUI_Model_2 : nullptr;
  if (hud && clockRan_) hud->InitializeTimer(hud->RemePauseTime);
  UIManager::Instance().ShowTip("Pausing is not available yet", kToastSeconds);
}

// A full tray decides the level without posting its end: the revive panel would. Without one,
// the loss is posted here once the offer's moment has passed.
void LevelEndInterim::Update() {
  const GameManager* gm = GameManager::Instance();
  clockRan_ = gm && gm->gameSceneUI_Model_2 && gm->gameSceneUI_Model_2->CountdownRunning();
  const Store_Model_2* tray = gm ? gm->StoreModel2 : nullptr;
  if (handling_ || !tray || !gm->LevelDecided() ||
      static_cast<int>(tray->EemojiList.size()) < tray->Capacity()) {
    trayFullFor_ = 0.0f;
    return;
  }
  trayFullFor_ += engine::Time::deltaTime();
  if (trayFullFor_ < Store_Model_2::kReviveDelay + kReviveGrace) return;
  trayFullFor_ = 0.0f;
  if (HasPanel(UIType::REVIVE)) return;
  trayFullLost_ = true;
  EventManager<GameSceneEvent, int>::PostNotification(GameSceneEvent::OverGame, this, 0);
}

void LevelEndInterim::OnOverGame(int result) {
  if (handling_ || result == 2) return;
  if (HasPanel(UIType::GAMEOVER)) return;
  handling_ = true;
  const int level = SaveData::Instance().CurLevelID;
  std::string text;
  if (result == 1)
    text = fmt::format("Level {} cleared!\nOn to level {}", level, level + 1);
  else if (trayFullLost_)
    text = "The tray is full!\nTry again";
  else
    text = "Time is up!\nTry again";
  UIManager::Instance().ShowTip(text, kToastSeconds, true);
  StartCoroutine(PlayOn(result == 1));
}

engine::Routine LevelEndInterim::PlayOn(bool won) {
  co_await engine::WaitSeconds{kRestartDelay};
  if (won) {
    SaveData::Instance().CurLevelID += 1;
    DataManager::SaveGameDataToJson();
  }
  // Every frame and object of the finished level goes back to its pool before the next build.
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::InItKuangClass, this);
  if (!content::StartModel2Level()) spdlog::error("the next level could not be started");
}
