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
  EndInfiniteWhenOver();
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
  if (!settled_ && !save.IsInfiniteEnergy) ++spentBeforeSettled_;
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
  const SaveData& save = SaveData::Instance();
  launch_ = {std::clamp(save.CurrentEnergy, 0, save.MaxEnergy), std::max(save.CDSeconds, 0),
             std::max(engine::Prefs::GetInt(keys::kInfiniteSeconds, 0), 0)};
  spentBeforeSettled_ = 0;
  if (engine::Engine::Exists()) engine::Engine::Get().AddSystem(&quitHook_);
  DataManager::SetAfterSave([] {
    if (GamePlayController* c = instance.get()) c->KeepOnlineTime();
  });
  StartCoroutine(NetworkTool::GetNetDateTime([this](DateTime net) { SettleOfflineTime(net); }));
}

void GamePlayController::SettleOfflineTime(DateTime net) {
  SaveData& save = SaveData::Instance();
  save.CurrentEnergy = std::clamp(save.CurrentEnergy, 0, save.MaxEnergy);
  const double e = std::chrono::duration<double>(net - save.Be_OnlineTime).count();
  // A clock moved back (or a time-zone change) is no time at all, never time owed back.
  const int f = e > 0 ? static_cast<int>(std::min(e, 2.0e9)) : 0;
  if (e < 0) spdlog::info("hearts: the clock is {:.0f} s behind the last online moment; counted as no time", -e);

  // What was left when the game closed runs down by the closed time; what was granted since the
  // launch comes on top.
  const int infinite = InfiniteSecondsLeft() + std::max(launch_.infinite - f, 0);
  save.IsInfiniteEnergy = infinite > 0;
  save.InfiniteSeconds = infinite;
  save.InGameEnergyInfinite_Time = Now();
  if (save.IsInfiniteEnergy) EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);

  // The hearts as stored at the launch, with the closed time paid off the seconds owed; then the
  // hearts spent since the launch, each owing its recovery again.
  const int T = save.TimeToRecoverOneEnergy;
  int hearts = launch_.hearts;
  int owed = launch_.owed;
  if (hearts < save.MaxEnergy) {
    owed = std::max(owed - f, 0);
    const int missing = (owed + T - 1) / T;
    hearts = owed == 0 ? save.MaxEnergy : std::max(hearts, save.MaxEnergy - missing);
  }
  for (int i = 0; i < spentBeforeSettled_ && hearts > 0; ++i) {
    --hearts;
    owed += T;
  }
  if (launch_.hearts < save.MaxEnergy || spentBeforeSettled_ > 0) {
    save.CurrentEnergy = hearts;
    save.CDSeconds = owed;
    ReturnRemainderCD();
    save.InGameEnergyCD_Time = Now();
  }
  if (save.CurrentEnergy >= save.MaxEnergy) CDTimetTxt = "Full";
  // A clock moved back keeps the later moment, so the same span is not counted twice; a stamp
  // further ahead than any believable clock came from a bad one and would stop the count for good.
  const bool stampBeyondBelief = -e > std::chrono::duration<double>(NetworkTool::kMaxSkew).count();
  if (stampBeyondBelief)
    spdlog::warn("hearts: the last settlement lies {:.0f} days ahead; counting from now", -e / 86400);
  settledAt_ = e > 0 || stampBeyondBelief ? net : save.Be_OnlineTime;
  settledReal_ = engine::Time::realtimeSinceStartup();
  settled_ = true;
  DataManager::SaveGameDataToJson();
  EventManager<DataEvent>::PostNotification(DataEvent::NetWorkRefresh, this);
}

void GamePlayController::KeepOnlineTime() {
  if (!settled_) return;
  SaveData& save = SaveData::Instance();
  EndInfiniteWhenOver();
  // The stored seconds are what is left now; the running timers keep their own bookkeeping.
  int owed = 0;
  if (save.CurrentEnergy < save.MaxEnergy) {
    owed = save.CDSeconds;
    if (save.Is_EnergyCD && save.NextEnergySeconds > 0) {
      const float end = save.InGameEnergyCD_Time + static_cast<float>(save.NextEnergySeconds);
      owed = (save.MaxEnergy - save.CurrentEnergy - 1) * save.TimeToRecoverOneEnergy +
             std::max(static_cast<int>(end - Now()), 0);
    }
  }
  const auto played = std::chrono::duration<double>(engine::Time::realtimeSinceStartup() - settledReal_);
  save.Be_OnlineTime = settledAt_ + std::chrono::duration_cast<std::chrono::microseconds>(played);
  engine::Prefs::SetInt(keys::kCDSeconds, owed);
  engine::Prefs::SetInt(keys::kInfiniteSeconds, InfiniteSecondsLeft());
  engine::Prefs::SetInt(keys::kBe_OnlineTimeStamp, DataManager::TimeToTimeStamp(save.Be_OnlineTime));
}

int GamePlayController::InfiniteSecondsLeft() const {
  const SaveData& save = SaveData::Instance();
  if (!save.IsInfiniteEnergy) return 0;
  return std::max(static_cast<int>(save.InGameEnergyInfinite_Time + static_cast<float>(save.InfiniteSeconds) - Now()),
                  0);
}

void GamePlayController::EndInfiniteWhenOver() {
  SaveData& save = SaveData::Instance();
  if (!save.IsInfiniteEnergy || InfiniteSecondsLeft() > 0) return;
  save.IsInfiniteEnergy = false;
  save.InfiniteSeconds = 0;
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
}

void GamePlayController::QuitHook::OnQuit() { DataManager::SaveGameDataToJson(); }

void GamePlayController::Update() {
  if (ContinTime) RestIntime();
  EndInfiniteWhenOver();
  if (SaveData::Instance().Is_EnergyCD) RecoverEnergy();
}
