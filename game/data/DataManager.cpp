#include "game/data/DataManager.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"

using engine::Prefs;

namespace {

// Level records: fields by name, in declaration order.
template <class R>
struct RecordField {
  const char* name;
  std::variant<int R::*, std::string R::*, std::vector<std::string> R::*> member;
};

// One macro keeps each member's name and pointer from drifting apart.
#define KV_FIELD(R, f) RecordField<R>{#f, &R::f}
const auto kLevelFields = std::to_array<RecordField<LevelData>>({
    KV_FIELD(LevelData, Id), KV_FIELD(LevelData, LevelId), KV_FIELD(LevelData, difficulty),
    KV_FIELD(LevelData, TarClassNum), KV_FIELD(LevelData, TarNum), KV_FIELD(LevelData, OtherClassNum),
    KV_FIELD(LevelData, OtherNum), KV_FIELD(LevelData, Shape), KV_FIELD(LevelData, Color),
    KV_FIELD(LevelData, Size), KV_FIELD(LevelData, Type), KV_FIELD(LevelData, TarModel),
    KV_FIELD(LevelData, OtherModel), KV_FIELD(LevelData, LightningItem), KV_FIELD(LevelData, TimeItem),
    KV_FIELD(LevelData, CollectItem), KV_FIELD(LevelData, LevelTime)});
using M2 = Model2_LevelData;
const auto kModel2Fields = std::to_array<RecordField<M2>>({
    KV_FIELD(M2, Id), KV_FIELD(M2, LevelId), KV_FIELD(M2, difficulty), KV_FIELD(M2, TarClassNum),
    KV_FIELD(M2, TarNum), KV_FIELD(M2, OtherClassNum), KV_FIELD(M2, OtherNum), KV_FIELD(M2, Num),
    KV_FIELD(M2, ClassNum), KV_FIELD(M2, Shape), KV_FIELD(M2, Color), KV_FIELD(M2, Size), KV_FIELD(M2, Type),
    KV_FIELD(M2, TarModel), KV_FIELD(M2, OtherModel), KV_FIELD(M2, TarID), KV_FIELD(M2, LightningItem),
    KV_FIELD(M2, TimeItem), KV_FIELD(M2, CollectItem), KV_FIELD(M2, LevelTime), KV_FIELD(M2, weight1),
    KV_FIELD(M2, weight2), KV_FIELD(M2, weight3), KV_FIELD(M2, weight4), KV_FIELD(M2, weight5),
    KV_FIELD(M2, weight6), KV_FIELD(M2, weight7), KV_FIELD(M2, weight8), KV_FIELD(M2, weight9),
    KV_FIELD(M2, weight10), KV_FIELD(M2, weight11), KV_FIELD(M2, weight12), KV_FIELD(M2, weight13),
    KV_FIELD(M2, weight14)});
#undef KV_FIELD

template <class R, std::size_t N>
std::string RecordToJson(const R& record, const std::array<RecordField<R>, N>& fields) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& field : fields) std::visit([&](auto member) { out[field.name] = record.*member; }, field.member);
  // Texts come from the tables; a stray invalid byte must not make the save throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ReadMember(const nlohmann::json& v, int& out) {
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
  }
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(n);
    return true;
  }
  return false;
}

bool ReadMember(const nlohmann::json& v, std::string& out) {
  if (!v.is_string()) return false;
  out = v.get<std::string>();
  return true;
}

bool ReadMember(const nlohmann::json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  std::vector<std::string> items;
  items.reserve(v.size());
  for (const auto& item : v) {
    if (!item.is_string()) return false;
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
  return true;
}

// Empty text, null and {} hold no level; anything else must be an object whose known members
// have their field's type. A null member counts as absent.
template <class R, std::size_t N>
std::optional<R> RecordFromJson(std::string_view text, const std::array<RecordField<R>, N>& fields,
                                std::string* problem) {
  auto fail = [&](std::string why) -> std::optional<R> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (problem) problem->clear();
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not JSON");
  if (doc.is_null() || (doc.is_object() && doc.empty())) return std::nullopt;
  if (!doc.is_object()) return fail("not a JSON object");
  R record;
  for (const auto& field : fields) {
    auto it = doc.find(field.name);
    if (it == doc.end() || it->is_null()) continue;
    const bool ok = std::visit([&](auto member) { return ReadMember(*it, record.*member); }, field.member);
    if (!ok) return fail(fmt::format("member \"{}\" has the wrong type", field.name));
  }
  return record;
}

template <class R>
std::optional<R> LoadRecord(const std::string& key, std::optional<R> (*parse)(std::string_view, std::string*)) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  std::string problem;
  auto record = parse(Prefs::GetString(key), &problem);
  if (!problem.empty())
    spdlog::warn("data: stored \"{}\" is not a level record ({}); the level counts as not stored", key, problem);
  return record;
}

// Reads one stored list; false (logged) when its text is not a list.
bool LoadList(const std::string& key, std::vector<int>& out) {
  const std::string text = Prefs::GetString(key);
  auto list = DataManager::SplitList(text);
  if (!list) {
    spdlog::warn("data: stored \"{}\" is not a list of numbers; the level counts as not stored", key);
    return false;
  }
  out = std::move(*list);
  return true;
}

bool SameLength(int level, const char* what, const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() == b.size()) return true;
  spdlog::warn("data: stored lists of level {} disagree ({} ids, {} counts of {}); the level counts as not stored",
               level, a.size(), b.size(), what);
  return false;
}

// Reads an old text date, deletes its key, and falls back to the epoch when it does not parse.
DateTime TakeOldDate(const char* textKey, const char* stampKey) {
  if (!Prefs::HasKey(textKey)) return DataManager::TimeStampToTime(Prefs::GetInt(stampKey, 0));
  const std::string text = Prefs::GetString(textKey, DateTimeToText(kTimeStampEpoch));
  Prefs::DeleteKey(textKey);
  if (auto parsed = ParseDateTime(text)) return *parsed;
  spdlog::warn("data: stored \"{}\" holds \"{}\", which is not a date; using 2020-01-01", textKey, text);
  return kTimeStampEpoch;
}

void SetBool(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }
bool GetBool(const char* key, int defaultValue) { return Prefs::GetInt(key, defaultValue) == 1; }

std::string SkillKey(int slot) { return fmt::format("Skill_{}_Num", slot); }
std::string ProSkillKey(int itemId) { return fmt::format("ReadyProSkillItemId_{}_Num", itemId); }

}  // namespace

void DataManager::LoadGameDataFromJson() {
  try {
    SaveData& d = SaveData::Instance();
    d.coin = Prefs::GetInt("coin", 0);
    d.testtime = Prefs::GetInt("testtime", 0);
    d.CurLevelID = Prefs::GetInt("CurLevelID", 1);
    d.CurrentEnergy = Prefs::GetInt("CurrentEnergy", 5);
    d.CurRoyalRushLevel = Prefs::GetInt("CurRoyalRushLevel", 0);
    d.CDSeconds = Prefs::GetInt("CDSeconds", 0);
    d.CurCollectItemLevel_Num = Prefs::GetInt("CurCollectItemLevel_Num", 0);
    d.CurCollectItemLevel = Prefs::GetInt("CurCollectItemLevel", 1);
    d.CurStarItemLevel = Prefs::GetInt("CurStarItemLevel", 1);
    d.CurLevelItemLevel = Prefs::GetInt("CurLevelItemLevel", 0);
    d.CurStarItemLevel_Num = Prefs::GetInt("CurStarItemLevel_Num", 0);
    d.CheckInOnlineday = Prefs::GetInt("OnlineDay", 0);
    d.Is_Accept_DayReward = GetBool("Is_Accept_DayReward", 0);
    d.DayRewardDay = Prefs::GetInt("DayRewardDay", 0);
    d.Sensitivity = Prefs::GetFloat("Sensitivity", 0.5f);
    d.musicSwitch = GetBool("musicSwitch", 1);
    d.soundSwitch = GetBool("soundSwitch", 1);
    d.vibrateValue = GetBool("vibrateValue", 1);
    d.isAcceptProctol = GetBool("isAcceptProctol", 0);
    d.isRate = GetBool("isRate", 0);

    d.rateDate = TakeOldDate("rateDate", "rateTimeStamp");
    d.StartGameTime = TakeOldDate("StartGameDate", "StartGameTimeStamp");
    d.Be_OnlineTime = TakeOldDate("Be_OnlineTime", "Be_OnlineTimeStamp");
    d.spinDate = TimeStampToTime(Prefs::GetInt("spinTimeStamp", 0));
    if (Prefs::HasKey("rewardTime")) {
      d.rewardTime = Prefs::GetString("rewardTime", DateTimeToText(kTimeStampEpoch));
      Prefs::DeleteKey("rewardTime");
    } else {
      d.rewardTime = DateTimeToText(TimeStampToTime(Prefs::GetInt("rewardTimeStamp", 0)));
    }

    LoadCollectItem();
    LoadSkillItem();
  } catch (const std::exception& e) {
    spdlog::error("data: loading the player state stopped early: {}", e.what());
  }
}

void DataManager::SaveGameDataToJson() { SaveToPlayerPrefs(); }

void DataManager::SaveToPlayerPrefs() {
  try {
    const SaveData& d = SaveData::Instance();
    Prefs::SetInt("coin", d.coin);
    Prefs::SetInt("testtime", d.testtime);
    Prefs::SetInt("CurrentEnergy", d.CurrentEnergy);
    Prefs::SetInt("CurLevelID", d.CurLevelID);
    Prefs::SetInt("CDSeconds", d.CDSeconds);
    Prefs::SetInt("CurRoyalRushLevel", d.CurRoyalRushLevel);
    Prefs::SetInt("InfiniteSeconds", d.InfiniteSeconds);
    Prefs::SetInt("CurCollectItemLevel", d.CurCollectItemLevel);
    Prefs::SetInt("CurCollectItemLevel_Num", d.CurCollectItemLevel_Num);
    Prefs::SetInt("CurStarItemLevel", d.CurStarItemLevel);
    Prefs::SetInt("CurLevelItemLevel", d.CurLevelItemLevel);
    Prefs::SetInt("CurStarItemLevel_Num", d.CurStarItemLevel_Num);
    Prefs::SetInt("OnlineDay", d.CheckInOnlineday);
    SetBool("Is_Accept_DayReward", d.Is_Accept_DayReward);
    Prefs::SetInt("DayRewardDay", d.DayRewardDay);
    Prefs::SetFloat("Sensitivity", d.Sensitivity);
    SetBool("musicSwitch", d.musicSwitch);
    SetBool("soundSwitch", d.soundSwitch);
    SetBool("vibrateValue", d.vibrateValue);
    Prefs::SetInt("rateTimeStamp", TimeToTimeStamp(d.rateDate));
    Prefs::SetInt("spinTimeStamp", TimeToTimeStamp(d.spinDate));
    SetBool("isAcceptProctol", d.isAcceptProctol);
    SetBool("isRate", d.isRate);
    auto reward = ParseDateTime(d.rewardTime);
    if (!reward) spdlog::warn("data: rewardTime \"{}\" is not a date; storing 2020-01-01", d.rewardTime);
    Prefs::SetInt("rewardTimeStamp", TimeToTimeStamp(reward.value_or(kTimeStampEpoch)));
    Prefs::SetInt("StartGameTimeStamp", TimeToTimeStamp(d.StartGameTime));
    Prefs::SetInt("Be_OnlineTimeStamp", TimeToTimeStamp(d.Be_OnlineTime));
    SaveCollectItem();
  } catch (const std::exception& e) {
    spdlog::error("data: saving the player state stopped early: {}", e.what());
  }
}

void DataManager::LoadCollectItem() {
  SaveData& d = SaveData::Instance();
  if (Prefs::HasKey("CollectItemId_Num"))
    d.CurCollectItemNum = Prefs::GetInt("CollectItemId_Num", d.CurCollectItemNum);
  LoadProSkillItem();
}

void DataManager::SaveCollectItem() { Prefs::SetInt("CollectItemId_Num", SaveData::Instance().CurCollectItemNum); }

void DataManager::LoadSkillItem() {
  SaveData& d = SaveData::Instance();
  for (int i = 0; i < static_cast<int>(d.Skill_ID_Num.size()); ++i) {
    const std::string key = SkillKey(i);
    if (Prefs::HasKey(key)) d.Skill_ID_Num[i] = Prefs::GetInt(key, d.Skill_ID_Num[i]);
  }
}

void DataManager::SaveSkillItem(int i) {
  SaveData& d = SaveData::Instance();
  if (i < 0 || i >= static_cast<int>(d.Skill_ID_Num.size())) {
    spdlog::warn("data: no booster slot {}; nothing stored", i);
    return;
  }
  Prefs::SetInt(SkillKey(i), d.Skill_ID_Num[i]);
}

void DataManager::LoadProSkillItem() {
  SaveData& d = SaveData::Instance();
  for (auto [id, num] : {std::pair{d.ProSkill_Clock_ItemId, &d.ProSkill_Clock_ItemNum},
                         std::pair{d.ProSkill_Gird8_ItemId, &d.ProSkill_Gird8_ItemNum},
                         std::pair{d.ProSkill_Light_ItemId, &d.ProSkill_Light_ItemNum}}) {
    const std::string key = ProSkillKey(id);
    if (Prefs::HasKey(key)) *num = Prefs::GetInt(key, *num);
  }
}

void DataManager::SaveProSkillItem() {
  const SaveData& d = SaveData::Instance();
  Prefs::SetInt(ProSkillKey(d.ProSkill_Clock_ItemId), d.ProSkill_Clock_ItemNum);
  Prefs::SetInt(ProSkillKey(d.ProSkill_Gird8_ItemId), d.ProSkill_Gird8_ItemNum);
  Prefs::SetInt(ProSkillKey(d.ProSkill_Light_ItemId), d.ProSkill_Light_ItemNum);
}

void DataManager::SaveLevelDataList(int CurLevel, const std::vector<int>& idlist, const std::vector<int>& numlist) {
  Prefs::SetString(fmt::format("Level_{}_IdData", CurLevel), JoinList(idlist));
  Prefs::SetString(fmt::format("Level_{}_NumData", CurLevel), JoinList(numlist));
}

std::optional<LevelDataLists> DataManager::LoadLevelDataList(int CurLevel) {
  const std::string idKey = fmt::format("Level_{}_IdData", CurLevel);
  if (!Prefs::HasKey(idKey)) return std::nullopt;
  LevelDataLists lists;
  if (!LoadList(idKey, lists.idlist) || !LoadList(fmt::format("Level_{}_NumData", CurLevel), lists.numlist))
    return std::nullopt;
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist)) return std::nullopt;
  return lists;
}

void DataManager::SaveLevelAllData(int CurLevel, const LevelData& levelData) {
  Prefs::SetString(fmt::format("Level_{}_Data", CurLevel), LevelDataToJson(levelData));
}

std::optional<LevelData> DataManager::LoadLevelAllData(int CurLevel) {
  return LoadRecord<LevelData>(fmt::format("Level_{}_Data", CurLevel),
                               [](std::string_view t, std::string* p) { return LevelDataFromJson(t, p); });
}

void DataManager::SaveLevelDataList_Model2(int CurLevel, const std::vector<int>& idlist,
                                           const std::vector<int>& numlist, const std::vector<int>& laylist,
                                           const std::vector<int>& Goldidlist, const std::vector<int>& Goldnumlist) {
  Prefs::SetString(fmt::format("Model_2_Level_{}_IdData", CurLevel), JoinList(idlist));
  Prefs::SetString(fmt::format("Model_2_Level_{}_NumData", CurLevel), JoinList(numlist));
  Prefs::SetString(fmt::format("Model_2_Level_{}_LayerData", CurLevel), JoinList(laylist));
  Prefs::SetString(fmt::format("Model_2_Level_{}_Gold_IdData", CurLevel), JoinList(Goldidlist));
  Prefs::SetString(fmt::format("Model_2_Level_{}_Gold_NumData", CurLevel), JoinList(Goldnumlist));
}

std::optional<LevelDataLists_Model2> DataManager::LoadLevelDataList_Model2(int CurLevel) {
  const std::string idKey = fmt::format("Model_2_Level_{}_IdData", CurLevel);
  if (!Prefs::HasKey(idKey)) return std::nullopt;
  LevelDataLists_Model2 lists;
  if (!LoadList(idKey, lists.idlist) ||
      !LoadList(fmt::format("Model_2_Level_{}_NumData", CurLevel), lists.numlist) ||
      !LoadList(fmt::format("Model_2_Level_{}_LayerData", CurLevel), lists.laylist))
    return std::nullopt;
  // A level without gold kinds stores an empty gold-id text; its gold lists stay empty.
  const std::string goldIdKey = fmt::format("Model_2_Level_{}_Gold_IdData", CurLevel);
  if (!Prefs::GetString(goldIdKey).empty() &&
      (!LoadList(goldIdKey, lists.Goldidlist) ||
       !LoadList(fmt::format("Model_2_Level_{}_Gold_NumData", CurLevel), lists.Goldnumlist)))
    return std::nullopt;
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist) ||
      !SameLength(CurLevel, "gold kinds", lists.Goldidlist, lists.Goldnumlist))
    return std::nullopt;
  return lists;
}

void DataManager::SaveLevelAllData_Model2(int CurLevel, const Model2_LevelData& levelData) {
  Prefs::SetString(fmt::format("Model_2_Level_{}_Data", CurLevel), Model2LevelDataToJson(levelData));
}

std::optional<Model2_LevelData> DataManager::LoadLevelAllData_Model2(int CurLevel) {
  return LoadRecord<Model2_LevelData>(
      fmt::format("Model_2_Level_{}_Data", CurLevel),
      [](std::string_view t, std::string* p) { return Model2LevelDataFromJson(t, p); });
}

int DataManager::TimeToTimeStamp(DateTime dateTime) {
  // Whole seconds first, so no step can overflow even for far-off dates.
  const std::int64_t us = dateTime.time_since_epoch().count();
  std::int64_t seconds = us / 1'000'000;
  std::int64_t rest = us % 1'000'000;
  if (rest < 0) {
    rest += 1'000'000;
    --seconds;
  }
  const std::int64_t epoch =
      std::chrono::duration_cast<std::chrono::seconds>(kTimeStampEpoch.time_since_epoch()).count();
  std::int64_t stamp = seconds - epoch;
  if (rest > 500'000 || (rest == 500'000 && stamp % 2 != 0)) ++stamp;
  if (stamp < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (stamp > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(stamp);
}

DateTime DataManager::TimeStampToTime(int timeStamp) { return kTimeStampEpoch + std::chrono::seconds(timeStamp); }

std::string DataManager::JoinList(const std::vector<int>& list) { return fmt::format("{}", fmt::join(list, ",")); }

std::optional<std::vector<int>> DataManager::SplitList(std::string_view text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    const std::string_view piece = text.substr(start, length);
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    out.push_back(value);
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

std::string DataManager::LevelDataToJson(const LevelData& levelData) { return RecordToJson(levelData, kLevelFields); }
std::string DataManager::Model2LevelDataToJson(const Model2_LevelData& levelData) {
  return RecordToJson(levelData, kModel2Fields);
}
std::optional<LevelData> DataManager::LevelDataFromJson(std::string_view text, std::string* problem) {
  return RecordFromJson(text, kLevelFields, problem);
}
std::optional<Model2_LevelData> DataManager::Model2LevelDataFromJson(std::string_view text, std::string* problem) {
  return RecordFromJson(text, kModel2Fields, problem);
}
