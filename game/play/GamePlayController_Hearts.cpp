// Hearts: the heart a level start costs, the countdown to the next one, infinite hearts, and
// the settlement of the time the game was closed.
#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/net/NetworkTool.h"
#include "game/play/GamePlayController.h"

namespace {

float Now() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// The heart countdown is over: no heart is owed any more.
void StopHeartCountdown(SaveData& save) {
  save.CDSeconds = 0;
  save.NextEnergySeconds = 0;
  save.Is_EnergyCD = false;
}

}  // namespace

std::string GamePlayController::CountdownText(int seconds) {
  seconds = std::max(seconds, 0);
  return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

bool GamePlayController::CanStartLevel() {
  const SaveData& save = SaveData::Instance();
  return save.CurrentEnergy > 0 || save.IsInfiniteEnergy;
}

bool GamePlayController::SpendEnergy() {
  if (!CanStartLevel()) return false;
  SaveData& save = SaveData::Instance();
  bool countdownStarted = false;
  if (!save.IsInfiniteEnergy) {
    save.CurrentEnergy -= 1;
    if (save.CurrentEnergy < save.MaxEnergy) {
      save.CDSeconds += save.TimeToRecoverOneEnergy;
      countdownStarted = !save.Is_EnergyCD;
      if (countdownStarted) save.InGameEnergyCD_Time = Now();
      save.Is_EnergyCD = true;
    }
  }
  // A countdown that starts from full hearts needs its length too, not only the launch's first.
  if (!spentThisLaunch_ || countdownStarted) ReturnRemainderCD();
  spentThisLaunch_ = true;
  DataManager::SaveGameDataToJson();
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  return true;
}

void GamePlayController::ReturnRemainderCD() {
  SaveData& save = SaveData::Instance();
  const int T = save.TimeToRecoverOneEnergy;
  // Full hearts owe nothing: a countdown running then would make a sixth heart.
  if (save.CDSeconds <= 0 || save.CurrentEnergy >= save.MaxEnergy) {
    save.CurrentEnergy = save.MaxEnergy;
    StopHeartCountdown(save);
    return;
  }
  save.NextEnergySeconds = save.CDSeconds % T == 0 ? T : save.CDSeconds % T;
  save.Is_EnergyCD = true;
}

void GamePlayController::RecoverEnergy() {
  SaveData& save = SaveData::Instance();
  if (save.NextEnergySeconds == 0) return;
  if (save.CurrentEnergy >= save.MaxEnergy) {
    // Filled up some other way (a video) while the countdown ran.
    StopHeartCountdown(save);
    CDTimetTxt = "Full";
    DataManager::SaveGameDataToJson();
    return;
  }
  const int n = static_cast<int>(save.InGameEnergyCD_Time - Now() + static_cast<float>(save.NextEnergySeconds));
  NeedTotalSeconds = n;
  CDTimeSpan = std::chrono::seconds(std::max(n, 0));
  if (n >= 0) CDTimetTxt = CountdownText(n);
  if (n > 0) return;
  save.Is_EnergyCD = false;
  save.CurrentEnergy = std::min(save.CurrentEnergy + 1, save.MaxEnergy);
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  if (save.CurrentEnergy == save.MaxEnergy) CDTimetTxt = "Full";
  save.CDSeconds = save.CDSeconds / save.TimeToRecoverOneEnergy * save.TimeToRecoverOneEnergy;
  ReturnRemainderCD();
  save.InGameEnergyCD_Time = Now();
  DataManager::SaveGameDataToJson();
}

void GamePlayController::GrantEnergy() {
  SaveData& save = SaveData::Instance();
  if (save.CurrentEnergy >= save.MaxEnergy) return;
  save.CurrentEnergy += 1;
  // The granted heart is one the countdown no longer owes.
  save.CDSeconds = std::max(save.CDSeconds - save.TimeToRecoverOneEnergy, 0);
  if (save.CurrentEnergy >= save.MaxEnergy) {
    StopHeartCountdown(save);
    CDTimetTxt = "Full";
  }
  DataManager::SaveGameDataToJson();
}

void GamePlayController::GetCDSecondsTime() {
  StartCoroutine(NetworkTool::GetNetDateTime([this](DateTime net) { SettleOfflineTime(net); }));
}

void GamePlayController::SettleOfflineTime(DateTime net) {
  SaveData& save = SaveData::Instance();
  save.CurrentEnergy = std::clamp(save.CurrentEnergy, 0, save.MaxEnergy);
  const double e = std::chrono::duration<double>(net - save.Be_OnlineTime).count();
  // A clock moved back (or a time-zone change) is no time at all, never time owed back.
  const int f = e > 0 ? static_cast<int>(std::min(e, 2.0e9)) : 0;
  if (e < 0) spdlog::info("hearts: the clock is {:.0f} s behind the last settlement; counted as no time", -e);

  save.InfiniteSeconds = std::max(engine::Prefs::GetInt(keys::kInfiniteSeconds, 0), 0) - f;
  if (save.InfiniteSeconds <= 0) {
    save.InfiniteSeconds = 0;
    save.IsInfiniteEnergy = false;
  } else {
    save.IsInfiniteEnergy = true;
    save.InGameEnergyInfinite_Time = Now();
    EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
  }

  const int T = save.TimeToRecoverOneEnergy;
  if (save.CurrentEnergy <= save.MaxEnergy - 1) {
    const int stored = std::clamp(engine::Prefs::GetInt(keys::kCurrentEnergy, save.MaxEnergy), 0, save.MaxEnergy);
    save.CurrentEnergy = std::min(stored + f / T, save.MaxEnergy);
    save.CDSeconds = std::max(engine::Prefs::GetInt(keys::kCDSeconds, 0), 0) - f;
    if (save.CDSeconds < 0) {
      save.CDSeconds = 0;
      save.CurrentEnergy = save.MaxEnergy;
    }
    ReturnRemainderCD();
    save.InGameEnergyCD_Time = Now();
  }
  if (save.CurrentEnergy >= save.MaxEnergy) CDTimetTxt = "Full";
  // A clock moved back keeps the later stamp, so the same span is not counted twice; a stamp
  // further ahead than any believable clock came from a bad one and would stop the count for good.
  const bool stampBeyondBelief = -e > std::chrono::duration<double>(NetworkTool::kMaxSkew).count();
  if (stampBeyondBelief)
    spdlog::warn("hearts: the last settlement lies {:.0f} days ahead; counting from now", -e / 86400);
  if (e > 0 || stampBeyondBelief) save.Be_OnlineTime = net;
  DataManager::SaveGameDataToJson();
  settled_ = true;
  EventManager<DataEvent>::PostNotification(DataEvent::NetWorkRefresh, this);
}

void GamePlayController::Update() {
  if (SaveData::Instance().Is_EnergyCD) RecoverEnergy();
}
