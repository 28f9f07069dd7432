/*
 * Carries the player state and the per-level data between memory and the stored preferences.
 * Loading walks tables that pair a key with a SaveData member, and logs and replaces values it
 * can't use; saving walks the same tables. Level lists are stored as comma-separated texts and
 * level records as JSON, and a level whose stored data can't be read counts as not stored. The
 * whole-state load and save work on the one SaveData instance, and a save writes whatever that
 * holds, so the load has to come first.
 */
#include "game/data/DataManager.h"

#include <algorithm>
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
#include "game/data/JsonList.h"
#include "game/data/StoredKeys.h"

using engine::Prefs;

namespace {

// Level records: fields by their stored member names, in declaration order.
template <class R>
struct RecordField {
  const char* name;
  // One variant type lets int, text and text-list members share a table; std::visit later leads to
  // the ReadMember overload for the member's type.
  std::variant<int R::*, std::string R::*, std::vector<std::string> R::*> member;
};

namespace rec = level_record;
// The row order sets the member order of the saved JSON, while loading looks members up by name. A
// new field needs a row here, or it is neither saved nor read.
const auto kLevelFields = std::to_array<RecordField<LevelData>>({{rec::kId, &LevelData::Id},
                                                                 {rec::kLevelId, &LevelData::LevelId},
                                                                 {rec::kDifficulty, &LevelData::difficulty},
                                                                 {rec::kTarClassNum, &LevelData::TarClassNum},
                                                                 {rec::kTarNum, &LevelData::TarNum},
                                                                 {rec::kOtherClassNum, &LevelData::OtherClassNum},
                                                                 {rec::kOtherNum, &LevelData::OtherNum},
                                                                 {rec::kShape, &LevelData::Shape},
                                                                 {rec::kColor, &LevelData::Color},
                                                                 {rec::kSize, &LevelData::Size},
                                                                 {rec::kType, &LevelData::Type},
                                                                 {rec::kTarModel, &LevelData::TarModel},
                                                                 {rec::kOtherModel, &LevelData::OtherModel},
                                                                 {rec::kLightningItem, &LevelData::LightningItem},
                                                                 {rec::kTimeItem, &LevelData::TimeItem},
                                                                 {rec::kCollectItem, &LevelData::CollectItem},
                                                                 {rec::kLevelTime, &LevelData::LevelTime}});
using M2 = Model2_LevelData;
// A table of its own, because a member pointer belongs to one class. kWeight counts from 0 and the
// members from 1, so kWeight[0] pairs with weight1 and kWeight[13] with weight14.
const auto kModel2Fields = std::to_array<RecordField<M2>>({{rec::kId, &M2::Id},
                                                           {rec::kLevelId, &M2::LevelId},
                                                           {rec::kDifficulty, &M2::difficulty},
                                                           {rec::kTarClassNum, &M2::TarClassNum},
                                                           {rec::kTarNum, &M2::TarNum},
                                                           {rec::kOtherClassNum, &M2::OtherClassNum},
                                                           {rec::kOtherNum, &M2::OtherNum},
                                                           {rec::kNum, &M2::Num},
                                                           {rec::kClassNum, &M2::ClassNum},
                                                           {rec::kShape, &M2::Shape},
                                                           {rec::kColor, &M2::Color},
                                                           {rec::kSize, &M2::Size},
                                                           {rec::kType, &M2::Type},
                                                           {rec::kTarModel, &M2::TarModel},
                                                           {rec::kOtherModel, &M2::OtherModel},
                                                           {rec::kTarID, &M2::TarID},
                                                           {rec::kLightningItem, &M2::LightningItem},
                                                           {rec::kTimeItem, &M2::TimeItem},
                                                           {rec::kCollectItem, &M2::CollectItem},
                                                           {rec::kLevelTime, &M2::LevelTime},
                                                           {rec::kWeight[0], &M2::weight1},
                                                           {rec::kWeight[1], &M2::weight2},
                                                           {rec::kWeight[2], &M2::weight3},
                                                           {rec::kWeight[3], &M2::weight4},
                                                           {rec::kWeight[4], &M2::weight5},
                                                           {rec::kWeight[5], &M2::weight6},
                                                           {rec::kWeight[6], &M2::weight7},
                                                           {rec::kWeight[7], &M2::weight8},
                                                           {rec::kWeight[8], &M2::weight9},
                                                           {rec::kWeight[9], &M2::weight10},
                                                           {rec::kWeight[10], &M2::weight11},
                                                           {rec::kWeight[11], &M2::weight12},
                                                           {rec::kWeight[12], &M2::weight13},
                                                           {rec::kWeight[13], &M2::weight14}});

template <class R, std::size_t N>
std::string RecordToJson(const R& record, const std::array<RecordField<R>, N>& fields) {
  // ordered_json keeps the order of insertion, so the text follows the table; the plain json type
  // would sort the names.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& field : fields) std::visit([&](auto member) { out[field.name] = record.*member; }, field.member);
  // Texts come from the tables; a stray invalid byte must not make the save throw.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The parser marks whole numbers without a minus sign as unsigned and negative ones as signed, so
// each kind gets its own range check. 2147483648 is refused instead of wrapping round, and so is
// 3.0, which counts as a float. On failure out keeps its value.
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

// Items gather in a local list first, so one that is not a text leaves out untouched, however many
// came before it.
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
  // Each rejection goes through here, so callers that pass no problem pointer need no checks of
  // their own.
  auto fail = [&](std::string why) -> std::optional<R> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Clearing it first lets the caller tell two empty results apart: no record and no problem means
  // nothing was stored, no record with a problem means the text was unusable.
  if (problem) problem->clear();
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
  // With exceptions off, bad text comes back as a discarded value, which the next check turns into
  // a problem.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not JSON");
  if (doc.is_null() || (doc.is_object() && doc.empty())) return std::nullopt;
  if (!doc.is_object()) return fail("not a JSON object");
  R record;
  for (const auto& field : fields) {
    auto it = doc.find(field.name);
    // The field keeps the value a new R starts with, so a record saved before a field existed
    // still loads. Names in the text that have no row are ignored.
    if (it == doc.end() || it->is_null()) continue;
    const bool ok = std::visit([&](auto member) { return ReadMember(*it, record.*member); }, field.member);
    // One bad member rejects the whole record, so a half-filled level is never returned.
    if (!ok) return fail(fmt::format("member \"{}\" has the wrong type", field.name));
  }
  return record;
}

// Returns nothing both for a missing level and for an unusable one, but logs just the second,
// going by whether parse left a problem text.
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

// Ids and counts belong together by index, so lists of different length can't be paired up.
bool SameLength(int level, const char* what, const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() == b.size()) return true;
  spdlog::warn("data: stored lists of level {} disagree ({} ids, {} counts of {}); the level counts as not stored",
               level, a.size(), b.size(), what);
  return false;
}

// Why a stored list of kinds cannot be used: a kind twice or not among `known` (named `where`),
// or a count below 0. Empty when it can.
template <class Known>
std::string KindsProblem(const char* what, const std::vector<int>& ids, const std::vector<int>& nums, Known known,
                         const char* where) {
  // Each id is compared with the ones before it. With ids 3, 5, 3 the third step searches 3, 5,
  // finds the match and reports that 3 is listed twice. The first problem found ends the check.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto before = ids.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::find(ids.begin(), before, ids[i]) != before) return fmt::format("{} {} is listed twice", what, ids[i]);
    if (!known(ids[i])) return fmt::format("{} {} is not in {}", what, ids[i], where);
    // The index check keeps a shorter count list from being read past its end; SameLength is what
    // compares the lengths.
    if (i < nums.size() && nums[i] < 0) return fmt::format("{} {} has a count of {}", what, ids[i], nums[i]);
  }
  return {};
}

bool Fits(int level, const std::string& problem) {
  if (problem.empty()) return true;
  spdlog::warn("data: stored lists of level {} make no sense ({}); drawing the level afresh", level, problem);
  return false;
}

// Joins several lambdas into one callable, so std::visit can choose between them by the type of
// member pointer. The deduction guide below lets callers write Overloaded{...} without naming the
// types.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Counts stay far enough below the int limit that a reward added to them cannot overflow;
// level numbers likewise, however many wins follow.
constexpr int kMaxCount = 2'000'000'000;
// The ceiling for counts leaves 147,483,647 below the int limit; this one leaves more than a
// billion.
constexpr int kMaxLevel = 1'000'000'000;
// As default bounds these two let each int value through unchanged.
constexpr int kNoMin = std::numeric_limits<int>::min();
constexpr int kNoMax = std::numeric_limits<int>::max();

// The plain fields of the player record under their keys, in the save's order, with the range
// an int field is clamped into on load. An absent key reads as the field's initial value;
// InfiniteSeconds is only saved (the heart timer reads it).
struct PlainField {
  const char* key;
  std::variant<int SaveData::*, bool SaveData::*, float SaveData::*> field;
  int min = kNoMin;
  int max = kNoMax;
  bool loaded = true;
};
// An untouched SaveData that supplies the fallbacks for loading and saving. It is built on first
// use, so it is ready when kPlainFields calls it during its own initialisation.
const SaveData& Initial() {
  static const SaveData initial;
  return initial;
}
// A row gives key, member and, if needed, a range: a stored coin count of -5 loads as 0, while a
// row without a range takes any int. The energy bounds are read from Initial(), so they follow
// when its limits change.
const PlainField kPlainFields[] = {
    {keys::kCoin, &SaveData::coin, 0, kMaxCount},
    {keys::kTesttime, &SaveData::testtime},
    {keys::kCurrentEnergy, &SaveData::CurrentEnergy, 0, Initial().MaxEnergy},
    {keys::kCurLevelID, &SaveData::CurLevelID, 1, kMaxLevel},
    // Seconds owed: one recovery time per heart missing.
    {keys::kCDSeconds, &SaveData::CDSeconds, 0, Initial().MaxEnergy* Initial().TimeToRecoverOneEnergy},
    {keys::kCurRoyalRushLevel, &SaveData::CurRoyalRushLevel, 0, 3},
    {keys::kInfiniteSeconds, &SaveData::InfiniteSeconds, kNoMin, kNoMax, false},
    {keys::kCurCollectItemLevel, &SaveData::CurCollectItemLevel, 1, kMaxLevel},
    {keys::kCurCollectItemLevel_Num, &SaveData::CurCollectItemLevel_Num, 0, kMaxCount},
    {keys::kCurStarItemLevel, &SaveData::CurStarItemLevel, 1, kMaxLevel},
    {keys::kCurLevelItemLevel, &SaveData::CurLevelItemLevel, 0, kMaxLevel},
    {keys::kCurStarItemLevel_Num, &SaveData::CurStarItemLevel_Num, 0, kMaxCount},
    {keys::kOnlineDay, &SaveData::CheckInOnlineday, 0, kMaxCount},
    {keys::kIs_Accept_DayReward, &SaveData::Is_Accept_DayReward},
    {keys::kDayRewardDay, &SaveData::DayRewardDay},  // the day step wraps it into the week
    {keys::kSensitivity, &SaveData::Sensitivity},
    {keys::kMusicSwitch, &SaveData::musicSwitch},
    {keys::kSoundSwitch, &SaveData::soundSwitch},
    {keys::kVibrateValue, &SaveData::vibrateValue},
    {keys::kIsAcceptProctol, &SaveData::isAcceptProctol},
    {keys::kIsRate, &SaveData::isRate},
};

// A long stored text is logged by its start and length only.
std::string Excerpt(std::string_view text) {
  // The limit counts bytes: a text of 100 bytes is logged as its first 40 followed by "... (100
  // bytes)".
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return std::string(text);
  return fmt::format("{}... ({} bytes)", text.substr(0, kShown), text.size());
}

// Absent or unreadable values (logged) give the fallback; numbers outside [lo, hi] are clamped
// into it, logged.
int LoadInt(std::string_view key, int fallback, int lo = kNoMin, int hi = kNoMax) {
  if (!Prefs::HasKey(key)) return fallback;
  const auto n = Prefs::ReadInteger(key);
  if (!n) {
    spdlog::warn("data: stored \"{}\" holds no number; using {} and leaving the stored value as it is", key, fallback);
    return fallback;
  }
  // With the range 0 to 3, a stored 7 becomes 3. Nothing is written back here; the clamped value
  // reaches the store with the next save.
  if (*n < lo || *n > hi) {
    const int clamped = *n < lo ? lo : hi;
    spdlog::warn("data: stored \"{}\" is {}, outside {} ... {}; using {}", key, *n, lo, hi, clamped);
    return clamped;
  }
  // The cast can't lose anything, since lo and hi are ints and the value lies between them.
  return static_cast<int>(*n);
}

// A value that could not be read is never overwritten with the fallback it was read as: the next
// load would read that fallback anyway, and the stored value stays for a person to mend.
void StoreInt(std::string_view key, int value, int fallback) {
  // A stored text such as "abc" loads as the fallback and survives saves for as long as the field
  // still equals that fallback. Once the field changes, the new value replaces the text.
  if (value == fallback && Prefs::HasKey(key) && !Prefs::ReadInteger(key)) return;
  Prefs::SetInt(key, value);
}

// Floats have no range check, so any value that reads as a number is taken as it is.
float LoadFloat(std::string_view key, float fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  if (const auto f = Prefs::ReadFloat(key)) return *f;
  spdlog::warn("data: stored \"{}\" holds no number; using {} and leaving the stored value as it is", key, fallback);
  return fallback;
}

void StoreFloat(std::string_view key, float value, float fallback) {
  // An exact comparison is enough, because an untouched field still holds the very value LoadFloat
  // returned.
  if (value == fallback && Prefs::HasKey(key) && !Prefs::ReadFloat(key)) return;
  Prefs::SetFloat(key, value);
}

// The dates, stored as time stamps. Earlier versions kept some as texts: such a text wins over
// the stamp once, and its key is deleted.
struct DateField {
  const char* stampKey;
  const char* oldTextKey;  // nullptr: always a stamp
  DateTime SaveData::*field;
};
// Each row with an old key is carried over by LoadDate: the text is read once, and the following
// save writes the date under the stamp key.
const DateField kDateFields[] = {
    {keys::kRateTimeStamp, keys::kOldRateDate, &SaveData::rateDate},
    {keys::kStartGameTimeStamp, keys::kOldStartGameDate, &SaveData::StartGameTime},
    {keys::kBe_OnlineTimeStamp, keys::kOldBe_OnlineTime, &SaveData::Be_OnlineTime},
    {keys::kSpinTimeStamp, nullptr, &SaveData::spinDate},
};

// Falls back to the epoch when an old text does not parse.
DateTime LoadDate(const DateField& f) {
  // An absent stamp reads as 0, which TimeStampToTime turns into kTimeStampEpoch.
  if (!f.oldTextKey || !Prefs::HasKey(f.oldTextKey)) return DataManager::TimeStampToTime(LoadInt(f.stampKey, 0));
  const std::string text = Prefs::GetString(f.oldTextKey, DateTimeToText(kTimeStampEpoch));
  // The key goes before the text is parsed, so a text that is not a date is given up too and
  // doesn't return at the next load.
  Prefs::DeleteKey(f.oldTextKey);
  if (auto parsed = ParseDateTime(text)) return *parsed;
  spdlog::warn("data: stored \"{}\" holds \"{}\", which is not a date; using 2020-01-01", f.oldTextKey, Excerpt(text));
  return kTimeStampEpoch;
}

// The reward text is parsed back on every save, the dearest step of it; it seldom changes, so the
// last parse is kept (the empty text parses to nothing, as the first entry says).
std::optional<DateTime> ParseRewardTime(const std::string& text) {
  static std::string lastText;
  static std::optional<DateTime> last;
  // A text that fails to parse is remembered as well, so it is not parsed again until it changes.
  if (text != lastText) {
    last = ParseDateTime(text);
    lastText = text;
  }
  return last;
}

// The three pre-level boosters: item id and count of each.
struct ProSkill {
  int SaveData::*id;
  int SaveData::*num;
};
// The rows point at the id members instead of holding ids, so the storage key is built from the id
// SaveData has at the moment of use.
constexpr ProSkill kProSkills[] = {{&SaveData::ProSkill_Clock_ItemId, &SaveData::ProSkill_Clock_ItemNum},
                                   {&SaveData::ProSkill_Gird8_ItemId, &SaveData::ProSkill_Gird8_ItemNum},
                                   {&SaveData::ProSkill_Light_ItemId, &SaveData::ProSkill_Light_ItemNum}};

}  // namespace

// Reads the separate preference keys one by one, despite the name. An exception ends the load
// early: fields already read keep their new values, and the rest stay as they were.
void DataManager::LoadGameDataFromJson() {
  try {
    SaveData& d = SaveData::Instance();
    for (const PlainField& f : kPlainFields) {
      if (!f.loaded) continue;
      // The fallback comes from Initial() and not from d, so loading again with a key absent
      // resets the field. A switch is on just for a stored 1; a stored 2 reads as off.
      std::visit(Overloaded{[&](int SaveData::*m) { d.*m = LoadInt(f.key, Initial().*m, f.min, f.max); },
                            [&](bool SaveData::*m) { d.*m = LoadInt(f.key, Initial().*m ? 1 : 0) == 1; },
                            [&](float SaveData::*m) { d.*m = LoadFloat(f.key, Initial().*m); }},
                 f.field);
    }
    for (const DateField& f : kDateFields) d.*f.field = LoadDate(f);
    // Kept as text: an old text is taken as it stands.
    if (Prefs::HasKey(keys::kOldRewardTime)) {
      d.rewardTime = Prefs::GetString(keys::kOldRewardTime, DateTimeToText(kTimeStampEpoch));
      Prefs::DeleteKey(keys::kOldRewardTime);
    } else {
      // SaveData holds this date as text, so the stamp is turned back into one; an absent stamp
      // becomes the text of kTimeStampEpoch.
      d.rewardTime = DateTimeToText(TimeStampToTime(LoadInt(keys::kRewardTimeStamp, 0)));
    }

    // This also loads the pre-level boosters, through LoadProSkillItem.
    LoadCollectItem();
    LoadSkillItem();
  } catch (const std::exception& e) {
    spdlog::error("data: loading the player state stopped early: {}", e.what());
  }
}

void DataManager::SaveGameDataToJson() { SaveToPlayerPrefs(); }

namespace {
// A static inside a function exists from its first use, so an action can be set at any time, even
// while other static objects are being built.
std::function<void()>& AfterSave() {
  static std::function<void()> action;
  return action;
}
}  // namespace

// Holds a single action: a later call replaces the earlier one, and an empty function switches it
// off.
void DataManager::SetAfterSave(std::function<void()> action) { AfterSave() = std::move(action); }

// Writes the plain fields, the dates and the collect count. Booster counts are not part of it;
// SaveSkillItem and SaveProSkillItem store those, and the level data has its own save methods.
void DataManager::SaveToPlayerPrefs() {
  try {
    const SaveData& d = SaveData::Instance();
    for (const PlainField& f : kPlainFields) {
      // Takes the same Initial() values as the load, because StoreInt and StoreFloat recognise an
      // unreadable entry by its fallback.
      std::visit(Overloaded{[&](int SaveData::*m) { StoreInt(f.key, d.*m, Initial().*m); },
                            [&](bool SaveData::*m) { StoreInt(f.key, d.*m ? 1 : 0, Initial().*m ? 1 : 0); },
                            [&](float SaveData::*m) { StoreFloat(f.key, d.*m, Initial().*m); }},
                 f.field);
    }
    // The 0 has to match the fallback in LoadDate, so that an unreadable stamp is left alone while
    // the date is still the epoch.
    for (const DateField& f : kDateFields) StoreInt(f.stampKey, TimeToTimeStamp(d.*f.field), 0);
    const auto reward = ParseRewardTime(d.rewardTime);
    if (!reward) spdlog::warn("data: rewardTime \"{}\" is not a date; storing 2020-01-01", Excerpt(d.rewardTime));
    StoreInt(keys::kRewardTimeStamp, TimeToTimeStamp(reward.value_or(kTimeStampEpoch)), 0);
    SaveCollectItem();
    // Runs after the writes above, so the action finds them done. It is inside the try, so a
    // standard exception it throws is logged and goes no further.
    if (AfterSave()) AfterSave()();
  } catch (const std::exception& e) {
    spdlog::error("data: saving the player state stopped early: {}", e.what());
  }
}

void DataManager::LoadCollectItem() {
  SaveData& d = SaveData::Instance();
  // The fallback is the current value, unlike in the plain fields: an absent key leaves the count
  // as it is.
  d.CurCollectItemNum = LoadInt(keys::kCollectItemId_Num, d.CurCollectItemNum, 0, kMaxCount);
  LoadProSkillItem();
}

void DataManager::SaveCollectItem() {
  StoreInt(keys::kCollectItemId_Num, SaveData::Instance().CurCollectItemNum, Initial().CurCollectItemNum);
}

void DataManager::LoadSkillItem() {
  SaveData& d = SaveData::Instance();
  // Each slot has its own key, built from its index, so changing the order of the slots would mix
  // up stored counts.
  for (int i = 0; i < static_cast<int>(d.Skill_ID_Num.size()); ++i) {
    d.Skill_ID_Num[i] = LoadInt(keys::SkillNum(i), d.Skill_ID_Num[i], 0, kMaxCount);
  }
}

void DataManager::SaveSkillItem(int i) {
  SaveData& d = SaveData::Instance();
  // Checked before the index is used, so a wrong slot number reads and writes nothing.
  if (i < 0 || i >= static_cast<int>(d.Skill_ID_Num.size())) {
    spdlog::warn("data: no booster slot {}; nothing stored", i);
    return;
  }
  StoreInt(keys::SkillNum(i), d.Skill_ID_Num[i], Initial().Skill_ID_Num[i]);
}

void DataManager::LoadProSkillItem() {
  SaveData& d = SaveData::Instance();
  // The key contains the item id, so the ids have to be in SaveData before this runs; a changed id
  // reads a different stored count.
  for (const ProSkill& p : kProSkills) d.*p.num = LoadInt(keys::ReadyProSkillNum(d.*p.id), d.*p.num, 0, kMaxCount);
}

void DataManager::SaveProSkillItem() {
  const SaveData& d = SaveData::Instance();
  for (const ProSkill& p : kProSkills) StoreInt(keys::ReadyProSkillNum(d.*p.id), d.*p.num, Initial().*p.num);
}

// The two lists are stored apart but belong together by index. Nothing is checked here;
// LoadLevelDataList compares the lengths when it reads them back.
void DataManager::SaveLevelDataList(int CurLevel, const std::vector<int>& idlist, const std::vector<int>& numlist) {
  Prefs::SetString(keys::LevelIdData(CurLevel), JoinList(idlist));
  Prefs::SetString(keys::LevelNumData(CurLevel), JoinList(numlist));
}

std::optional<LevelDataLists> DataManager::LoadLevelDataList(int CurLevel) {
  const std::string idKey = keys::LevelIdData(CurLevel);
  // The id key alone decides whether the level was stored, so a level without it returns quietly,
  // with no warning.
  if (!Prefs::HasKey(idKey)) return std::nullopt;
  LevelDataLists lists;
  if (!LoadList(idKey, lists.idlist) || !LoadList(keys::LevelNumData(CurLevel), lists.numlist)) return std::nullopt;
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist)) return std::nullopt;
  return lists;
}

// A separate step after loading, because it needs the tables. Lists can be well formed and still
// name a kind the tables don't have, and then the caller gets false.
bool DataManager::ListsFit(int CurLevel, const LevelDataLists& lists, const JsonList& tables) {
  const auto model = [&](int id) { return tables.JsonModelDataDic.Find(id) != nullptr; };
  return Fits(CurLevel, KindsProblem("kind", lists.idlist, lists.numlist, model, "the tables"));
}

bool DataManager::ListsFit(int CurLevel, const LevelDataLists_Model2& lists, const JsonList& tables) {
  const auto model = [&](int id) { return tables.JsonModelDataDic.Find(id) != nullptr; };
  const auto layer = [&](int id) { return tables.JsongKuangDataDic.Find(id) != nullptr; };
  // Gold kinds are checked against the level's own kinds, not the tables: with idlist 4, 9 a gold
  // kind 9 passes and a 7 is refused.
  const auto levelKind = [&](int id) {
    return std::find(lists.idlist.begin(), lists.idlist.end(), id) != lists.idlist.end();
  };
  // The checks run in a fixed order and each later one waits for an empty problem, so the log
  // names the first fault found. The level's kinds come before the gold kinds, which are judged
  // against them.
  std::string problem = KindsProblem("kind", lists.idlist, lists.numlist, model, "the tables");
  if (problem.empty() && lists.laylist.empty()) problem = "no layers";
  for (int kind : lists.laylist)
    if (problem.empty() && !layer(kind)) problem = fmt::format("layer kind {} is not in the tables", kind);
  if (problem.empty())
    problem = KindsProblem("gold kind", lists.Goldidlist, lists.Goldnumlist, levelKind, "the level's kinds");
  return Fits(CurLevel, problem);
}

void DataManager::SaveLevelAllData(int CurLevel, const LevelData& levelData) {
  Prefs::SetString(keys::LevelAllData(CurLevel), LevelDataToJson(levelData));
}

// Returns nothing for a missing, empty or unusable record; LoadRecord logs the unusable one.
std::optional<LevelData> DataManager::LoadLevelAllData(int CurLevel) {
  return LoadRecord<LevelData>(keys::LevelAllData(CurLevel),
                               [](std::string_view t, std::string* p) { return LevelDataFromJson(t, p); });
}

// Writes five texts for one level: kinds and gold kinds each with their counts, and the layers,
// which have none. Empty gold lists are stored as empty texts, which the loader expects.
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
  // The chain stops at the first list that fails, so a damaged level logs one warning and not
  // three.
  if (!LoadList(idKey, lists.idlist) || !LoadList(keys::Model2LevelNumData(CurLevel), lists.numlist) ||
      !LoadList(keys::Model2LevelLayerData(CurLevel), lists.laylist))
    return std::nullopt;
  // A level without gold kinds stores an empty gold-id text; its gold lists stay empty.
  const std::string goldIdKey = keys::Model2LevelGoldIdData(CurLevel);
  if (!Prefs::GetString(goldIdKey).empty() &&
      (!LoadList(goldIdKey, lists.Goldidlist) || !LoadList(keys::Model2LevelGoldNumData(CurLevel), lists.Goldnumlist)))
    return std::nullopt;
  // The layers are left out because no second list runs beside them. Two empty gold lists have
  // equal length and pass.
  if (!SameLength(CurLevel, "kinds", lists.idlist, lists.numlist) ||
      !SameLength(CurLevel, "gold kinds", lists.Goldidlist, lists.Goldnumlist))
    return std::nullopt;
  return lists;
}

void DataManager::SaveLevelAllData_Model2(int CurLevel, const Model2_LevelData& levelData) {
  Prefs::SetString(keys::Model2LevelAllData(CurLevel), Model2LevelDataToJson(levelData));
}

std::optional<Model2_LevelData> DataManager::LoadLevelAllData_Model2(int CurLevel) {
  return LoadRecord<Model2_LevelData>(keys::Model2LevelAllData(CurLevel),
                                      [](std::string_view t, std::string* p) { return Model2LevelDataFromJson(t, p); });
}

// Gives the seconds since kTimeStampEpoch, rounded to the nearest whole second, with exact halves
// going to the even one. Dates too far off for an int get its lowest or highest value.
int DataManager::TimeToTimeStamp(DateTime dateTime) {
  // Whole seconds first, so no step can overflow even for far-off dates.
  const std::int64_t us = dateTime.time_since_epoch().count();
  std::int64_t seconds = us / 1'000'000;
  std::int64_t rest = us % 1'000'000;
  // Division rounds towards zero, so a time before the clock's origin leaves a negative rest. For
  // -1,500,000 it gives -1 and -500,000; the correction makes that -2 and 500,000, with the rest
  // again between 0 and 999,999.
  if (rest < 0) {
    rest += 1'000'000;
    --seconds;
  }
  const std::int64_t epoch =
      std::chrono::duration_cast<std::chrono::seconds>(kTimeStampEpoch.time_since_epoch()).count();
  std::int64_t stamp = seconds - epoch;
  // With a rest of exactly 500,000 a stamp of 2 stays 2, while 3 becomes 4.
  if (rest > 500'000 || (rest == 500'000 && stamp % 2 != 0)) ++stamp;
  // An int reaches about 68 years to either side of the epoch; beyond that the stamp stays at the
  // limit instead of wrapping to a wrong date.
  if (stamp < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (stamp > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(stamp);
}

// The reverse of TimeToTimeStamp for whole seconds; the fraction that was rounded away doesn't
// come back.
DateTime DataManager::TimeStampToTime(int timeStamp) { return kTimeStampEpoch + std::chrono::seconds(timeStamp); }

// 3, 5 and 8 become "3,5,8", without spaces because SplitList refuses them. An empty list becomes
// an empty text.
std::string DataManager::JoinList(const std::vector<int>& list) { return fmt::format("{}", fmt::join(list, ",")); }

// Reads what JoinList writes. An empty text is a valid empty list, while one bad piece makes the
// whole text fail, so a caller never gets part of a list.
std::optional<std::vector<int>> DataManager::SplitList(std::string_view text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // For the last piece the length is npos, which makes substr take the rest of the text.
    const std::size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    const std::string_view piece = text.substr(start, length);
    int value = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check catches trailing characters, as in "12x", and the error code catches numbers
    // too big for an int. Empty pieces are refused too, so "1,,2" and "1," both fail.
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
// A caller that needs to tell a damaged text from an empty one has to pass problem; without it
// both look the same.
std::optional<LevelData> DataManager::LevelDataFromJson(std::string_view text, std::string* problem) {
  return RecordFromJson(text, kLevelFields, problem);
}
std::optional<Model2_LevelData> DataManager::Model2LevelDataFromJson(std::string_view text, std::string* problem) {
  return RecordFromJson(text, kModel2Fields, problem);
}
