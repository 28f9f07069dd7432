#include "game/core/screen/CameraSizeAdapter.h"

#include <spdlog/spdlog.h>

#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/screens/home/StartPanel.h"

void CameraSizeAdapter::Awake() {
  DataManager::LoadGameDataFromJson();
  auto* start = UIManager::Instance().ShowPanel<StartPanel>(UIType::START, false, {});
  if (!start) {
    spdlog::error("the start panel is missing: the game cannot start");
    return;
  }
  start->LoginMainPanel();
}
