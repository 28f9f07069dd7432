// Feeds arbitrary stored scalar settings to the load of the player state, as a damaged or
// hand-edited settings file would: any key of the record may hold an int, a float or a text of
// any value. The load must never crash or reach undefined behaviour, and saving what it loaded
// must be a fixed point: a second load and save write the very same values.
//   Input: records of [key byte][kind byte][value], an int or float taking 4 bytes, a text
//   running to the next 0xFF byte.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"

using engine::Prefs;

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {keys::kCoin,
                                  keys::kTesttime,
                                  keys::kCurLevelID,
                                  keys::kCurrentEnergy,
                                  keys::kCurRoyalRushLevel,
                                  keys::kCDSeconds,
                                  keys::kInfiniteSeconds,
                                  keys::kCurCollectItemLevel,
                                  keys::kCurCollectItemLevel_Num,
                                  keys::kCurStarItemLevel,
                                  keys::kCurLevelItemLevel,
                                  keys::kCurStarItemLevel_Num,
                                  keys::kOnlineDay,
                                  keys::kIs_Accept_DayReward,
                                  keys::kDayRewardDay,
                                  keys::kSensitivity,
                                  keys::kMusicSwitch,
                                  keys::kSoundSwitch,
                                  keys::kVibrateValue,
                                  keys::kIsAcceptProctol,
                                  keys::kIsRate,
                                  keys::kCollectItemId_Num,
                                  keys::kRateTimeStamp,
                                  keys::kSpinTimeStamp,
                                  keys::kStartGameTimeStamp,
                                  keys::kBe_OnlineTimeStamp,
                                  keys::kRewardTimeStamp,
                                  keys::kOldRateDate,
                                  keys::kOldStartGameDate,
                                  keys::kOldBe_OnlineTime,
                                  keys::kOldRewardTime};
    for (int slot = 0; slot < 10; ++slot) k.push_back(keys::SkillNum(slot));
    for (int item : {2001, 2002, 2003}) k.push_back(keys::ReadyProSkillNum(item));
    return k;
  }();
  return keys;
}

// Every key as the store holds it: present, and its reading as each kind.
using Snapshot = std::vector<std::tuple<bool, int, std::uint32_t, std::string>>;
Snapshot Take() {
  Snapshot s;
  for (const std::string& k : Keys())
    s.emplace_back(Prefs::HasKey(k), Prefs::GetInt(k, 0x5eed), std::bit_cast<std::uint32_t>(Prefs::GetFloat(k, -7.0f)),
                   Prefs::GetString(k, "\x01"));
  return s;
}

Snapshot LoadAndSave() {
  SaveData::SetInstance(nullptr);
  DataManager::LoadGameDataFromJson();
  DataManager::SaveGameDataToJson();
  for (int slot = 0; slot < 10; ++slot) DataManager::SaveSkillItem(slot);
  DataManager::SaveProSkillItem();
  return Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  Prefs::OpenInMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::string& k : Keys()) Prefs::DeleteKey(k);
  for (std::size_t at = 0; at + 2 <= size;) {
    const std::string& key = Keys()[data[at] % Keys().size()];
    const int kind = data[at + 1] % 3;
    at += 2;
    if (kind == 2) {
      const std::size_t end = std::min(size, static_cast<std::size_t>(std::find(data + at, data + size, 0xFF) - data));
      Prefs::SetString(key, std::string(reinterpret_cast<const char*>(data + at), end - at));
      at = end + 1;
      continue;
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, data + at, std::min<std::size_t>(4, size - at));
    at += 4;
    if (kind == 0)
      Prefs::SetInt(key, static_cast<int>(bits));
    else
      Prefs::SetFloat(key, std::bit_cast<float>(bits));
  }
  const Snapshot first = LoadAndSave();
  Require(LoadAndSave() == first);
  Prefs::Flush();  // memory store: drops the batch so it cannot grow
  return 0;
}
