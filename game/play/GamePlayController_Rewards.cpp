// Reward payment, the day clock of the daily chest, and the two small queries of the level
// controller.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/net/NetworkTool.h"
#include "game/play/GamePlayController.h"

// Ids 5 and 9 pay the same item, as do 7 and 10. An unknown id pays nothing, but the refresh is
// still posted. Boosters are saved in their own case, whereas coins and infinite hearts only
// change SaveData here.
void GamePlayController::SaveRewardData(int rewardid, int rewardnum) {
  SaveData& save = SaveData::Instance();
  switch (rewardid) {
    case 1: save.coin += rewardnum; break;
    case 2:
      // The infinite hearts' start time stays where it was while they are running.
      if (!save.IsInfiniteEnergy)
        save.InGameEnergyInfinite_Time = static_cast<float>(engine::Time::realtimeSinceStartup());
      save.IsInfiniteEnergy = true;
      // The reward is in minutes and extends the total length, not the time left. With 900 s
      // granted, 600 s of them gone and a reward of 30, the total is 2700 s and
      // InfiniteSecondsLeft gives 2100.
      save.InfiniteSeconds += rewardnum * 60;
      break;
    case 3:
      save.Skill_ID_Num[SkillSlot(ItemID::Freeze)] += rewardnum;
      DataManager::SaveSkillItem(SkillSlot(ItemID::Freeze));
      break;
    case 4:
      save.Skill_ID_Num[SkillSlot(ItemID::Fan)] += rewardnum;
      DataManager::SaveSkillItem(SkillSlot(ItemID::Fan));
      break;
    case 5:
    case 9:
      save.Skill_ID_Num[SkillSlot(ItemID::Magnet)] += rewardnum;
      DataManager::SaveSkillItem(SkillSlot(ItemID::Magnet));
      break;
    case 6:
      save.Skill_ID_Num[SkillSlot(ItemID::Undo)] += rewardnum;
      DataManager::SaveSkillItem(SkillSlot(ItemID::Undo));
      break;
    case 7:
    case 10:
      save.ProSkill_Light_ItemNum += rewardnum;
      DataManager::SaveProSkillItem();
      break;
    case 8:
      save.ProSkill_Clock_ItemNum += rewardnum;
      DataManager::SaveProSkillItem();
      break;
    default: break;
  }
  EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
}

// Returns true when there is no network, the reverse of what the name suggests. A failed interface
// query also counts as no network.
bool GamePlayController::checkNet() const {
  // Reachability as the device sees it: some network interface other than loopback is up and
  // has an address. No server is contacted.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;
  bool reachable = false;
  for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
    // An interface may have no address, so the null test must come before the family is read
    // below.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    const int family = a->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return !reachable;
}

// Measures from the stored network time to the next midnight: 21:30:00 gives 2 h 30 min, and
// midnight itself gives a full 24 h. An unreadable text gives zero, which makes RestIntime expire
// at its next run.
GamePlayController::TimeSpan GamePlayController::GameTime() {
  const std::optional<DateTime> start = ParseDateTime(FirstGameNetTime);
  if (!start) {
    spdlog::error("first network time \"{}\" is not a date-time; no time to midnight", FirstGameNetTime);
    TimeDis = TimeSpan{0};
    return TimeDis;
  }
  const DateTime midnight{date::floor<date::days>(*start) + date::days{1}};
  TimeDis = std::chrono::duration_cast<TimeSpan>(midnight - *start);
  return TimeDis;
}

void GamePlayController::RestIntime() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  LastDayGameTime = now;
  countdown = std::chrono::duration_cast<TimeSpan>(std::chrono::duration<float>(now - DayGameTime));
  RestInTime = TimeDis - countdown;
  if (RestInTime > TimeSpan{0}) return;
  // Cleared before the request, because Update calls this method on each frame while the flag is
  // set and would otherwise start a request each time. OnDayTime sets it again when the answer
  // arrives.
  ContinTime = false;
  RestInTime = TimeSpan{0};
  StartCoroutine(NetworkTool::GetNetDateTime([this](DateTime net) { OnDayTime(net); }));
}

// Restarts the countdown from the network time. FirstGameNetTime has to be set before GameTime
// reads it, and DayGameTime takes the moment the last countdown ended. If the date has not changed
// yet, only the countdown starts anew.
void GamePlayController::OnDayTime(DateTime net) {
  FirstGameNetTime = DateTimeToText(net);
  ContinTime = true;
  DayGameTime = LastDayGameTime;
  GameTime();
  SaveData& save = SaveData::Instance();
  // Only a later date is a new day: a clock moved back and forth must not pay the chest again.
  if (date::floor<date::days>(net) > date::floor<date::days>(save.StartGameTime)) {
    save.StartGameTime = net;
    save.Is_Accept_DayReward = false;
    AddCheckInOnlineDay();
    EventManager<DataEvent>::PostNotification(DataEvent::DataRefresh, this);
    DataManager::SaveGameDataToJson();
  }
  EventManager<DataEvent>::PostNotification(DataEvent::NetWorkRefresh, this);
}

void GamePlayController::AddCheckInOnlineDay() { SaveData::Instance().CheckInOnlineday += 1; }
