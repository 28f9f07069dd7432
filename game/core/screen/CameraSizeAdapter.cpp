/*
 * Loads the player state before OnLaunch, so whatever that starts can read it.
 */
#include "game/core/screen/CameraSizeAdapter.h"

#include <spdlog/spdlog.h>

#include "game/data/DataManager.h"

void CameraSizeAdapter::Awake() {
  DataManager::LoadGameDataFromJson();
  if (OnLaunch)
    OnLaunch();
  else
    spdlog::error("the start scene's camera has no launch: the game cannot start");
}
