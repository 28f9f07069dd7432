/*
 * Works out what a level is made of: its record, its kinds and how many objects of each. For Mode
 * 1, AnalyseCurLevel finds the record, then either restores the stored lists or computes and
 * stores new ones. For Mode 2, LevelAllAnaly only puts a record in the dictionary. Both modes draw
 * from their pools through PickPoolRecord and share its list of recent picks. InitDataList has to
 * run before AnalyseCurLevel, because a fresh computation appends to the working lists.
 */
#include "game/play/GamePlayController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/ModelFilters.h"

namespace {

using model_filters::Contains;
using model_filters::FilterValue;
using model_filters::IntegerEntries;

// Designer-fixed kinds: a list that is empty or starts with 0 names none and is stored empty.
// Returns how many kinds were taken.
int TakeFixedKinds(std::vector<std::string>& fixed, std::vector<int>& into, int level, const char* what) {
  // Clearing changes the record itself, which ComputeLists stores afterwards. Bad entries are
  // skipped and not counted, so the caller fills their places with picked kinds: "70", "x", "76"
  // adds 70 and 76 and returns 2.
  int first = 0;
  // The parse result is tested as well as the value, since first starts at 0 and text that is no
  // number could otherwise pass for a leading 0.
  if (fixed.empty() || (json_conventions::ParseIntegerText(fixed.front(), first) && first == 0)) fixed.clear();
  int taken = 0;
  for (const std::string& text : fixed) {
    int id = 0;
    if (json_conventions::ParseIntegerText(text, id)) {
      into.push_back(id);
      ++taken;
    } else {
      spdlog::warn("level {}: {} entry \"{}\" is not a model id; skipped", level, what, text);
    }
  }
  return taken;
}

}  // namespace

void GamePlayController::Awake() {
  if (instance && !instance.Is(this)) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  LastDayGameTime = 0.0f;
  // A launch starts the day clock afresh: its first step asks for the network time.
  ContinTime = true;
  TimeDis = TimeSpan{0};
  RestInTime = TimeSpan{0};
  GetCDSecondsTime();
}

void GamePlayController::OnDestroy() {
  // A duplicate never became the instance, so it must leave the save callback and the live
  // controller alone.
  if (!instance.Is(this)) return;
  instance = engine::WeakRef<GamePlayController>{};
  DataManager::SetAfterSave({});
  // quitHook_ is a member, so the engine has to let go of its pointer before this object's memory
  // goes. The engine may already be gone at teardown, hence the check.
  if (engine::Engine::Exists()) engine::Engine::Get().RemoveSystem(&quitHook_);
}

// The object registries hold plain pointers, so clearing them destroys no object. The frame and
// frame unit lists are not reset here.
void GamePlayController::InitDataList() {
  allZeros = false;
  IsCreareComple = false;
  ControllerOfStep = 0;
  idList.clear();
  NumList.clear();
  SortCurNum.clear();
  SortidList.clear();
  OtheridList.clear();
  OtherCurNum.clear();
  NumEmojiDic.clear();
  NumEmojiDic_Model_2.clear();
  Sortid_15_List.clear();
  Sortid_2_List.clear();
  Sortid_1_List.clear();
  SortCur_15_Num.clear();
  SortCur_1_Num.clear();
  SortCur_2_Num.clear();
  CurLevelGoldID.clear();
  CurLevelGoldNum.clear();
}

// The first object of a kind creates that kind's list.
void GamePlayController::AddNumDic(int ID, Emoji* emoji) { NumEmojiDic[ID].push_back(emoji); }

bool GamePlayController::AnalyseCurLevel() {
  if (!jsonList_) {
    spdlog::error("level analysis: no tables loaded");
    return false;
  }
  bool fresh = false;
  LevelData* R = ResolveLevelRecord(fresh);
  if (!R) return false;
  const int level = SaveData::Instance().CurLevelID;
  // A record just drawn from the pool has no lists of its own yet, whatever is stored.
  if (fresh || !RestoreStoredLists(*R, level)) ComputeLists(*R, level);
  // The spawner takes over from here: one FixCreate per entry of idList, then (from level 2 on)
  // the level's collection items and the pipes.
  return true;
}

LevelData* GamePlayController::CurLevelRecord() const {
  if (!jsonList_) return nullptr;
  const auto* found = jsonList_->JsongLevelDataDic.Find(JsonList::LevelKey(SaveData::Instance().CurLevelID));
  return found ? found->get() : nullptr;
}

// Looks in the dictionary, then in the saved records, then draws from the pool. Whatever is found
// is put in the dictionary, so a retry in the same session returns at the first check with fresh
// false and may restore its stored lists.
LevelData* GamePlayController::ResolveLevelRecord(bool& fresh) {
  fresh = false;
  const int level = SaveData::Instance().CurLevelID;
  auto& levels = jsonList_->JsongLevelDataDic;
  const std::string key = JsonList::LevelKey(level);
  if (const auto* designed = levels.Find(key); designed && *designed) return designed->get();

  if (engine::Prefs::HasKey(keys::LevelIdData(level))) {
    if (auto stored = DataManager::LoadLevelAllData(level)) {
      auto& slot = levels[key];
      slot = std::make_shared<LevelData>(std::move(*stored));
      return slot.get();
    }
    spdlog::info("level {}: stored lists without a stored level; drawing a pool level", level);
  }

  auto picked = PickPoolRecord(jsonList_->JsongLevelAllDataList, level);
  if (!picked) {
    spdlog::error("level {}: no designed level and an empty pool", level);
    return nullptr;
  }
  fresh = true;
  auto& slot = levels[key];
  slot = std::move(picked);
  return slot.get();
}

// Shuffles the shared pool in place and takes the first record of the right difficulty that is not
// among the recent picks.
template <class Record>
std::shared_ptr<Record> GamePlayController::PickPoolRecord(std::vector<std::shared_ptr<Record>>& pool, int level) {
  if (pool.empty()) return nullptr;
  ShuffleList(pool);
  const std::string difficulty = JsonList::DiffChoose(level);
  std::shared_ptr<Record> taken;
  for (const auto& record : pool) {
    if (record && record->difficulty == difficulty && !Contains(shuffleidlist, record->Id)) {
      taken = record;
      break;
    }
  }
  if (!taken) {
    // The fallback ignores both difficulty and recent picks. The index is capped to the pool: with
    // 8 records every draw from 10 up becomes 7. The entry there is still random, because the pool
    // was just shuffled.
    const int last = static_cast<int>(pool.size()) - 1;
    const int index = std::min(engine::Random::Range(10, 20), last);
    spdlog::info("level {}: no free \"{}\" pool level; taking pool entry {}", level, difficulty, index);
    taken = pool[static_cast<std::size_t>(index)];
    if (!taken) return nullptr;
  }
  shuffleidlist.push_back(taken->Id);
  // The fourth pick empties the list, itself included: after 5, 9, 12 and 7 the next draw may take
  // any of them again.
  if (shuffleidlist.size() >= 4) shuffleidlist.clear();
  // The level gets its own copy: its analysis may rewrite lists that later draws must not see.
  return std::make_shared<Record>(*taken);
}

// Every check comes before the first write, so a false return leaves the working lists as they
// were for ComputeLists to fill.
bool GamePlayController::RestoreStoredLists(const LevelData& R, int level) {
  if (!engine::Prefs::HasKey(keys::LevelIdData(level))) return false;
  const auto stored = DataManager::LoadLevelDataList(level);
  if (!stored || !DataManager::ListsFit(level, *stored, *jsonList_)) return false;
  // Negative class counts are raised to 0 first; cast directly to an unsigned size, -1 would
  // become a huge number.
  const std::size_t targets = static_cast<std::size_t>(std::max(R.TarClassNum, 0));
  const std::size_t kinds = targets + static_cast<std::size_t>(std::max(R.OtherClassNum, 0));
  if (stored->idlist.size() != kinds) {
    spdlog::info("level {}: stored kinds no longer fit the level; analysing afresh", level);
    return false;
  }
  if (stored->numlist.size() != kinds) {
    spdlog::warn("level {}: stored counts do not match the stored kinds; analysing afresh", level);
    return false;
  }
  idList = stored->idlist;
  NumList = stored->numlist;
  // The stored lists hold targets first, then others. With 2 targets and 1 other, ids 70, 76, 89
  // split into targets 70, 76 and other 89, and the counts split at the same place.
  const auto split = static_cast<std::ptrdiff_t>(targets);
  SortidList.assign(idList.begin(), idList.begin() + split);
  SortCurNum.assign(NumList.begin(), NumList.begin() + split);
  OtheridList.assign(idList.begin() + split, idList.end());
  OtherCurNum.assign(NumList.begin() + split, NumList.end());
  return true;
}

void GamePlayController::ComputeLists(LevelData& R, int level) {
  const int fixedTargets = TakeFixedKinds(R.TarModel, SortidList, level, "TarModel");
  // The fixed other kinds are taken before any target is picked, so that a picked target cannot
  // repeat one of them.
  const int fixedOthers = TakeFixedKinds(R.OtherModel, OtheridList, level, "OtherModel");
  const ModelEntries models = ShuffledModels();
  const int shape = FilterValue(R.Shape);
  const int color = FilterValue(R.Color);
  const int size = FilterValue(R.Size);
  const int type = FilterValue(R.Type);

  // Picks only what the fixed kinds leave open. If they already exceed TarClassNum, nothing is
  // picked and all of them stay.
  for (int i = fixedTargets; i < R.TarClassNum; ++i) RetrunTarModelId(models, shape, color, size, type);
  // ShareOutInThrees gives leftover threes to the first entries, so shuffling beforehand decides
  // which targets get the larger counts.
  ShuffleList(SortidList);
  // Counts follow the kinds actually present, so idList and NumList always pair up.
  SortCurNum.assign(SortidList.size(), 0);
  ShareOutInThrees(SortCurNum, R.TarNum);
  idList.insert(idList.end(), SortidList.begin(), SortidList.end());
  NumList.insert(NumList.end(), SortCurNum.begin(), SortCurNum.end());

  for (int i = fixedOthers; i < R.OtherClassNum; ++i) RetrunOtherModelId(models, shape, color, size, type);
  OtherCurNum.assign(OtheridList.size(), 0);
  ShareOutInThrees(OtherCurNum, R.OtherNum);
  idList.insert(idList.end(), OtheridList.begin(), OtheridList.end());
  NumList.insert(NumList.end(), OtherCurNum.begin(), OtherCurNum.end());

  // A mismatch is only reported and the lists are still stored. If the total number of kinds is
  // off, RestoreStoredLists rejects them next time and the level is analysed again.
  if (SortidList.size() != static_cast<std::size_t>(std::max(R.TarClassNum, 0)) ||
      OtheridList.size() != static_cast<std::size_t>(std::max(R.OtherClassNum, 0))) {
    spdlog::warn("level {}: got {} target and {} other kinds for {} and {} asked", level, SortidList.size(),
                 OtheridList.size(), R.TarClassNum, R.OtherClassNum);
  }
  DataManager::SaveLevelDataList(level, idList, NumList);
  // The record is stored beside the lists because a pool level is in no designed table; a later
  // launch needs both to replay it.
  DataManager::SaveLevelAllData(level, R);
}

// Gives each model a random key and sorts by it. The entries point into the model table, so the
// table must not change while the result is in use.
GamePlayController::ModelEntries GamePlayController::ShuffledModels() const {
  struct Keyed {
    int key;
    std::pair<int, const ModelData*> entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(jsonList_->JsonModelDataDic.size());
  for (const auto& [id, model] : jsonList_->JsonModelDataDic)
    keyed.push_back({engine::Random::Range(0, std::numeric_limits<int>::max()), {id, &model}});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  ModelEntries out;
  out.reserve(keyed.size());
  for (const Keyed& k : keyed) out.push_back(k.entry);
  return out;
}

int GamePlayController::RetrunTarModelId(const ModelEntries& dic, int shape, int color, int size, int type) {
  return PickModelId(dic, shape, color, size, type, true);
}

int GamePlayController::RetrunOtherModelId(const ModelEntries& dic, int shape, int color, int size, int type) {
  return PickModelId(dic, shape, color, size, type, false);
}

// Tries three ways in turn: the first untaken model that passes the filters, random draws from the
// whole table, then a scan. A kind counts as taken if it is in either list, so targets and others
// picked here never overlap.
int GamePlayController::PickModelId(const ModelEntries& dic, int shape, int color, int size, int type, bool target) {
  std::vector<int>& into = target ? SortidList : OtheridList;
  const auto taken = [this](int id) { return Contains(SortidList, id) || Contains(OtheridList, id); };
  // The accepted values come from the current level's record; without one no filter matches.
  const LevelData* R = CurLevelRecord();
  const std::vector<int> shapes = R ? IntegerEntries(R->Shape) : std::vector<int>{};
  const std::vector<int> colors = R ? IntegerEntries(R->Color) : std::vector<int>{};
  const std::vector<int> sizes = R ? IntegerEntries(R->Size) : std::vector<int>{};
  const std::vector<int> types = R ? IntegerEntries(R->Type) : std::vector<int>{};
  // The filter argument only switches the test on; the accepted list decides. With filter 3 and
  // accepted values 3 and 5, a model of value 5 passes too.
  const auto passes = [](int filter, const std::vector<int>& accepted, int value) {
    return filter == 0 || Contains(accepted, value);
  };

  int candidate = -1;
  for (const auto& [id, model] : dic) {
    if (!passes(shape, shapes, model->Shape) || !passes(color, colors, model->Color) ||
        !passes(size, sizes, model->Size) || !passes(type, types, model->Type)) {
      continue;
    }
    if (!taken(model->ModelID)) {
      into.push_back(model->ModelID);
      return model->ModelID;
    }
    // A match that is already taken is only remembered. The draw loop below tests it again and
    // replaces it.
    candidate = model->ModelID;
  }

  // No fresh model passes the filters: draw from the whole table, ignoring them.
  if (dic.empty()) {
    spdlog::warn("level analysis: no models to pick from");
    return -1;
  }
  const int count = static_cast<int>(dic.size());
  // The cap keeps the loop finite when few or no models are free.
  for (int draw = 0; (candidate == -1 || taken(candidate)) && draw < kMaxRandomDraws; ++draw)
    candidate = dic[static_cast<std::size_t>(engine::Random::Range(0, count))].second->ModelID;
  if (candidate == -1 || taken(candidate)) {
    spdlog::info("level analysis: no free kind in {} draws; scanning the model table", kMaxRandomDraws);
    // The scan finds a free model whenever one exists, so failing here proves that every model is
    // in use.
    const auto unused = std::find_if(dic.begin(), dic.end(), [&](const auto& e) { return !taken(e.second->ModelID); });
    if (unused == dic.end()) {
      spdlog::warn("level analysis: every model is already a kind of this level; no kind added");
      return -1;
    }
    candidate = unused->second->ModelID;
  }
  into.push_back(candidate);
  return candidate;
}

// Adds to the counts already there. For 20 objects over 4 kinds there are 7 threes: one for each
// kind and 3 left over, so the kinds get 6, 6, 6 and 3, or 21 in all.
void GamePlayController::ShareOutInThrees(std::vector<int>& counts, int total) {
  if (total <= 0) return;
  if (counts.empty()) {
    spdlog::warn("level analysis: {} objects to deal over no kinds; none dealt", total);
    return;
  }
  const auto k = static_cast<std::int64_t>(counts.size());
  // Widened to 64 bits before adding 2, so a total near the int limit cannot overflow.
  const std::int64_t threes = (static_cast<std::int64_t>(total) + 2) / 3;
  // The largest multiple of 3 that fits an int, so that even a capped count still divides into
  // threes.
  constexpr std::int64_t kMaxCount = std::numeric_limits<int>::max() / 3 * 3;
  for (std::int64_t j = 0; j < k; ++j) {
    const std::int64_t add = 3 * (threes / k + (j < threes % k ? 1 : 0));
    counts[static_cast<std::size_t>(j)] =
        static_cast<int>(std::min<std::int64_t>(counts[static_cast<std::size_t>(j)] + add, kMaxCount));
  }
}

// Checks the dictionary, then the saved level, then the pool, like ResolveLevelRecord, but chooses
// no kinds or counts itself.
void GamePlayController::LevelAllAnaly() {
  if (!jsonList_) {
    spdlog::error("level analysis: no tables loaded");
    return;
  }
  const int level = SaveData::Instance().CurLevelID;
  auto& levels = jsonList_->JsongLevelData_Model_2_Dic;
  const std::string key = JsonList::Model2LevelKey(level);
  if (const auto* found = levels.Find(key); found && *found) return;

  const std::string idKey = keys::Model2LevelIdData(level);
  if (engine::Prefs::HasKey(idKey)) {
    if (auto stored = DataManager::LoadLevelAllData_Model2(level)) {
      // Only this branch resets the working lists; the others leave them as they are.
      InitDataList();
      stored->TarID.clear();  // the stored lists already hold every kind
      levels[key] = std::make_shared<Model2_LevelData>(std::move(*stored));
      return;
    }
    // Lists without their level cannot be replayed; dropping the id list makes the frame build
    // analyse the new pool level and store it over the old lists.
    spdlog::info("level {}: Mode 2 lists stored without a stored level; drawing a pool level", level);
    engine::Prefs::DeleteKey(idKey);
  }

  auto picked = PickPoolRecord(jsonList_->JsongLevelAllDataList_Model2, level);
  if (!picked) {
    spdlog::error("level {}: no designed Mode 2 level and an empty pool", level);
    return;
  }
  // The drawn copy keeps its TarID, unlike a restored record, because no stored lists hold its
  // kinds yet.
  levels[key] = std::move(picked);
}
