#include "game/data/DataManager.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "game/data/StoredKeys.h"

using engine::Prefs;

namespace {

// Level records: fields by their stored member names, in declaration order.
template <class R>
struct RecordField {
  const char* name;
  std::variant<int R::*, std::string R::*, std::vector<std::string> R::*> member;
};

namespace rec = level_record;
const auto kLevelFields = std::to_array<RecordField<LevelData>>({
    {rec::kId, &LevelData::Id}, {rec::kLevelId, &LevelData::LevelId}, {rec::kDifficulty, &LevelData::difficulty},
    {rec::kTarClassNum, &LevelData::TarClassNum}, {rec::kTarNum, &LevelData::TarNum},
    {rec::kOtherClassNum, &LevelData::OtherClassNum}, {rec::kOtherNum, &LevelData::OtherNum},
    {rec::kShape, &LevelData::Shape}, {rec::kColor, &LevelData::Color}, {rec::kSize, &LevelData::Size},
    {rec::kType, &LevelData::Type}, {rec::kTarModel, &LevelData::TarModel},
    {rec::kOtherModel, &LevelData::OtherModel}, {rec::kLightningItem, &LevelData::LightningItem},
    {rec::kTimeItem, &LevelData::TimeItem}, {rec::kCollectItem, &LevelData::CollectItem},
    {rec::kLevelTime, &LevelData::LevelTime}});
using M2 = Model2_LevelData;
const auto kModel2Fields = std::to_array<RecordField<M2>>({
    {rec::kId, &M2::Id}, {rec::kLevelId, &M2::LevelId}, {rec::kDifficulty, &M2::difficulty},
    {rec::kTarClassNum, &M2::TarClassNum}, {rec::kTarNum, &M2::TarNum}, {rec::kOtherClassNum, &M2::OtherClassNum},
    {rec::kOtherNum, &M2::OtherNum}, {rec::kNum, &M2::Num}, {rec::kClassNum, &M2::ClassNum},
    {rec::kShape, &M2::Shape}, {rec::kColor, &M2::Color}, {rec::kSize, &M2::Size}, {rec::kType, &M2::Type},
    {rec::kTarModel, &M2::TarModel}, {rec::kOtherModel, &M2::OtherModel}, {rec::kTarID, &M2::TarID},
    {rec::kLightningItem, &M2::LightningItem}, {rec::kTimeItem, &M2::TimeItem},
    {rec::kCollectItem, &M2::CollectItem}, {rec::kLevelTime, &M2::LevelTime},
    {rec::kWeight[0], &M2::weight1}, {rec::kWeight[1], &M2::weight2}, {rec::kWeight[2], &M2::weight3},
    {rec::kWeight[3], &M2::weight4}, {rec::kWeight[4], &M2::weight5}, {rec::kWeight[5], &M2::weight6},
    {rec::kWeight[6], &M2::weight7}, {rec::kWeight[7], &M2::weight8}, {rec::kWeight[8], &M2::weight9},
    {rec::kWeight[9], &M2::weight10}, {rec::kWeight[10], &M2::weight11}, {rec::kWeight[11], &M2::weight12},
    {rec::kWeight[12], &M2::weight13}, {rec::kWeight[13], &M2::weight14}});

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

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The plain fields of the player record under their keys, in the save's order. An absent key
// reads as the field's initial value; InfiniteSeconds is only saved (the heart timer reads it).
struct PlainField {
  const char* key;
  std::variant<int SaveData::*, bool SaveData::*, float SaveData::*> field;
  bool loaded = true;
};
const PlainField kPlainFields[] = {
    {keys::kCoin, &SaveData::coin},
    {keys::kTesttime, &SaveData::testtime},
    {keys::kCurrentEnergy, &SaveData::CurrentEnergy},
    {keys::kCurLevelID, &SaveData::CurLevelID},
    {keys::kCDSeconds, &SaveData::CDSeconds},
    {keys::kCurRoyalRushLevel, &SaveData::CurRoyalRushLevel},
    {keys::kInfiniteSeconds, &SaveData::InfiniteSeconds, false},
    {keys::kCurCollectItemLevel, &SaveData::CurCollectItemLevel},
    {keys::kCurCollectItemLevel_Num, &SaveData::CurCollectItemLevel_Num},
    {keys::kCurStarItemLevel, &SaveData::CurStarItemLevel},
    {keys::kCurLevelItemLevel, &SaveData::CurLevelItemLevel},
    {keys::kCurStarItemLevel_Num, &SaveData::CurStarItemLevel_Num},
    {keys::kOnlineDay, &SaveData::CheckInOnlineday},
    {keys::kIs_Accept_DayReward, &SaveData::Is_Accept_DayReward},
    {keys::kDayRewardDay, &SaveData::DayRewardDay},
    {keys::kSensitivity, &SaveData::Sensitivity},
    {keys::kMusicSwitch, &SaveData::musicSwitch},
    {keys::kSoundSwitch, &SaveData::soundSwitch},
    {keys::kVibrateValue, &SaveData::vibrateValue},
    {keys::kIsAcceptProctol, &SaveData::isAcceptProctol},
    {keys::kIsRate, &SaveData::isRate},
};

// The dates, stored as time stamps. Earlier versions kept some as texts: such a text wins over
// the stamp once, and its key is deleted.
struct DateField {
  const char* stampKey;
  const char* oldTextKey;  // nullptr: always a stamp
  DateTime SaveData::*field;
};
const DateField kDateFields[] = {
    {keys::kRateTimeStamp, keys::kOldRateDate, &SaveData::rateDate},
    {keys::kStartGameTimeStamp, keys::kOldStartGameDate, &SaveData::StartGameTime},
    {keys::kBe_OnlineTimeStamp, keys::kOldBe_OnlineTime, &SaveData::Be_OnlineTime},
    {keys::kSpinTimeStamp, nullptr, &SaveData::spinDate},
};

// Falls back to the epoch when an old text does not parse.
DateTime LoadDate(const DateField& f) {
  if (!f.oldTextKey || !Prefs::HasKey(f.oldTextKey)) return DataManager::TimeStampToTime(Prefs::GetInt(f.stampKey, 0));
  const std::string text = Prefs::GetString(f.oldTextKey, DateTimeToText(kTimeStampEpoch));
  Prefs::DeleteKey(f.oldTextKey);
  if (auto parsed = ParseDateTime(text)) return *parsed;
  spdlog::warn("data: stored \"{}\" holds \"{}\", which is not a date; using 2020-01-01", f.oldTextKey, text);
  return kTimeStampEpoch;
}

// The three pre-level boosters: (item id, count) of each.
std::array<std::pair<int, int*>, 3> ProSkills(SaveData& d) {
  return {{{d.ProSkill_Clock_ItemId, &d.ProSkill_Clock_ItemNum},
           {d.ProSkill_Gird8_ItemId, &d.ProSkill_Gird8_ItemNum},
           {d.ProSkill_Light_ItemId, &d.ProSkill_Light_ItemNum}}};
}

}  // namespace

void DataManager::LoadGameDataFromJson() {
  try {
    SaveData& d = SaveData::Instance();
    static const SaveData initial;
    for (const PlainField& f : kPlainFields) {
      if (!f.loaded) continue;
      std::visit(Overloaded{[&](int SaveData::*m) { d.*m = Prefs::GetInt(f.key, initial.*m); },
                            [&](bool SaveData::*m) { d.*m = Prefs::GetInt(f.key, initial.*m ? 1 : 0) == 1; },
                            [&](float SaveData::*m) { d.*m = Prefs::GetFloat(f.key, initial.*m); }},
                 f.field);
    }
    for (const DateField& f : kDateFields) d.*f.field = LoadDate(f);
    // Kept as text: an old text is taken as it stands.
    if (Prefs::HasKey(keys::kOldRewardTime)) {
      d.rewardTime = Prefs::GetString(keys::kOldRewardTime, DateTimeToText(kTimeStampEpoch));
      Prefs::DeleteKey(keys::kOldRewardTime);
    } else {
      d.rewardTime = DateTimeToText(TimeStampToTime(Prefs::GetInt(keys::kRewardTimeStamp, 0)));
    }

    LoadCollectItem();
    LoadSkillItem();
  } catch (const std::exception& e) {
    spdlog::error("data: loading the player state stopped early: {}", e.what());
  }
}

void DataManager::SaveGameDataToJson() { SaveToPlayerPrefs(); }

namespace {
std::function<void()>& AfterSave() {
  static std::function<void()> action;
  return action;
}
}  // namespace

void DataManager::SetAfterSave(std::function<void()> action) { AfterSave() = std::move(action); }

void DataManager::SaveToPlayerPrefs() {
  try {
    const SaveData& d = SaveData::Instance();
    for (const PlainField& f : kPlainFields) {
      std::visit(Overloaded{[&](int SaveData::*m) { Prefs::SetInt(f.key, d.*m); },
                            [&](bool SaveData::*m) { Prefs::SetInt(f.key, d.*m ? 1 : 0); },
                            [&](float SaveData::*m) { Prefs::SetFloat(f.key, d.*m); }},
                 f.field);
    }
    for (const DateField& f : kDateFields) Prefs::SetInt(f.stampKey, TimeToTimeStamp(d.*f.field));
    auto reward = ParseDateTime(d.rewardTime);
    if (!reward) spdlog::warn("data: rewardTime \"{}\" is not a date; storing 2020-01-01", d.rewardTime);
    Prefs::SetInt(keys::kRewardTimeStamp, TimeToTimeStamp(reward.value_or(kTimeStampEpoch)));
    SaveCollectItem();
    if (AfterSave()) AfterSave()();
  } catch (const std::exception& e) {
    spdlog::error("data: saving the player state stopped early: {}", e.what());
  }
}

void DataManager::LoadCollectItem() {
  SaveData& d = SaveData::Instance();
  if (Prefs::HasKey(keys::kCollectItemId_Num))
    d.CurCollectItemNum = Prefs::GetInt(keys::kCollectItemId_Num, d.CurCollectItemNum);
  LoadProSkillItem();
}

void DataManager::SaveCollectItem() { Prefs::SetInt(keys::kCollectItemId_Num, SaveData::Instance().CurCollectItemNum); }

void DataManager::LoadSkillItem() {
  SaveData& d = SaveData::Instance();
  for (int i = 0; i < static_cast<int>(d.Skill_ID_Num.size()); ++i) {
    const std::string key = keys::SkillNum(i);
    if (Prefs::HasKey(key)) d.Skill_ID_Num[i] = Prefs::GetInt(key, d.Skill_ID_Num[i]);
  }
}

void DataManager::SaveSkillItem(int i) {
  SaveData& d = SaveData::Instance();
  if (i < 0 || i >= static_cast<int>(d.Skill_ID_Num.size())) {
    spdlog::warn("data: no booster slot {}; nothing stored", i);
    return;
  }
  Prefs::SetInt(keys::SkillNum(i), d.Skill_ID_Num[i]);
}

void DataManager::LoadProSkillItem() {
  for (auto [id, num] : ProSkills(SaveData::Instance())) {
    const std::string key = keys::ReadyProSkillNum(id);
    if (Prefs::HasKey(key)) *num = Prefs::GetInt(key, *num);
  }
}

void DataManager::SaveProSkillItem() {
  for (auto [id, num] : ProSkills(SaveData::Instance())) Prefs::SetInt(keys::ReadyProSkillNum(id), *num);
}

void DataManager::SaveLevelDataList(int CurLevel, const std::vector<int>& idlist, const std::vector<int>& numlist) {
  Prefs::SetString(keys::LevelIdData(CurLevel), JoinList(idlist));
  Prefs::SetString(keys::LevelNumData(CurLevel), JoinList(numlist));
}

std::optional<LevelDataLists> DataManager::LoadLevelDataList(int CurLevel) {
  const std::string idKey = keys::LevelIdData(CurLevel);
  if (!Prefs::HasKey(idKey)) return std::nullopt;
  LevelDataLists lists;
  if (!LoadList(idKey, lists.idlist) || !LoadList(keys::LevelNumData(CurLevel), lists.numlist)) return std::nullopt;
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist)) return std::nullopt;
  return lists;
}

void DataManager::SaveLevelAllData(int CurLevel, const LevelData& levelData) {
  Prefs::SetString(keys::LevelAllData(CurLevel), LevelDataToJson(levelData));
}

std::optional<LevelData> DataManager::LoadLevelAllData(int CurLevel) {
  return LoadRecord<LevelData>(keys::LevelAllData(CurLevel),
                               [](std::string_view t, std::string* p) { return LevelDataFromJson(t, p); });
}

void DataManager::SaveLevelDataList_Model2(int CurLevel, const std::vector<int>& idlist,
                                           const std::vector<int>& numlist, const std::vector<int>& laylist,
                                           const std::vector<int>& Goldidlist, const std::vector<int>& Goldnumlist) {
  Prefs::SetString(keys::Model2LevelIdData(CurLevel), JoinList(idlist));
  Prefs::SetString(keys::Model2LevelNumData(CurLevel), JoinList(numlist));
  Prefs::SetString(keys::Model2LevelLayerData(CurLevel), JoinList(laylist));
  Prefs::SetString(keys::Model2LevelGoldIdData(CurLevel), JoinList(Goldidlist));
  Prefs::SetString(keys::Model2LevelGoldNumData(CurLevel), JoinList(Goldnumlist));
}

std::optional<LevelDataLists_Model2> DataManager::LoadLevelDataList_Model2(int CurLevel) {
  const std::string idKey = keys::Model2LevelIdData(CurLevel);
  if (!Prefs::HasKey(idKey)) return std::nullopt;
  LevelDataLists_Model2 lists;
  if (!LoadList(idKey, lists.idlist) || !LoadList(keys::Model2LevelNumData(CurLevel), lists.numlist) ||
      !LoadList(keys::Model2LevelLayerData(CurLevel), lists.laylist))
    return std::nullopt;
  // A level without gold kinds stores an empty gold-id text; its gold lists stay empty.
  const std::string goldIdKey = keys::Model2LevelGoldIdData(CurLevel);
  if (!Prefs::GetString(goldIdKey).empty() &&
      (!LoadList(goldIdKey, lists.Goldidlist) || !LoadList(keys::Model2LevelGoldNumData(CurLevel), lists.Goldnumlist)))
    return std::nullopt;
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist) ||
      !SameLength(CurLevel, "gold kinds", lists.Goldidlist, lists.Goldnumlist))
    return std::nullopt;
  return lists;
}

void DataManager::SaveLevelAllData_Model2(int CurLevel, const Model2_LevelData& levelData) {
  Prefs::SetString(keys::Model2LevelAllData(CurLevel), Model2LevelDataToJson(levelData));
}

std::optional<Model2_LevelData> DataManager::LoadLevelAllData_Model2(int CurLevel) {
  return LoadRecord<Model2_LevelData>(
      keys::Model2LevelAllData(CurLevel),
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
