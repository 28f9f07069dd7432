// Mode 2 level analysis: kinds by unit size, counts dealt in threes, gold kinds, stored per level.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "game/core/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvents.h"
#include "game/core/OurGameAnalysis.h"
#include "game/data/DataManager.h"
#include "game/data/JsonList.h"
#include "game/data/SaveData.h"
#include "game/data/StoredKeys.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayController.h"
#include "game/play/ModelFilters.h"

namespace {

using model_filters::Contains;

constexpr int kMaxDraws = 1001;  // a random search logs and carries on at this many tries
constexpr const char* kOutOfRange = "out of range";

bool ContainsText(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::string Joined(const char* title, const std::vector<int>& list) {
  std::string out = title;
  for (int v : list) out += fmt::format(" {}", v);
  return out;
}

}  // namespace

// The analytics event at the end is sent whether or not a scene or a spawner exists. Without a
// GameManager the play mode and the Mode 2 records stay as they were, yet the lists are still
// reset and the build is still tried.
void GamePlayController::PlayGame_Model2() {
  if (SaveData::Instance().musicSwitch) {
    AudioManager& audio = AudioManager::Instance();
    audio.StopBGM();
    audio.PlayBGM();
  }
  GameManager* gm = GameManager::Instance();
  if (gm) {
    gm->PlayMode = 2;
    gm->model_2_GameProData = Model_2_GameProData{};
    gm->model_2_AfterGameProData = Model_2_AfterGameProData{};
  }
  InitDataList();
  if (BuildLevel_Model_2) {
    BuildLevel_Model_2();
  } else {
    spdlog::error("Mode 2 start: the scene has no spawner");
  }
  OurGameAnalysis::Event(analytics::Model2Level(SaveData::Instance().CurLevelID), analytics::kPlay);
}

// Null when the level tables are not loaded or hold no record for the current level. The pointer
// leads into the table itself, so whatever a caller writes through it, as PickGoldKinds does with
// TarID, changes the loaded record and not a copy.
Model2_LevelData* GamePlayController::CurLevelRecord_Model_2() const {
  if (!jsonList_) return nullptr;
  const auto* found =
      jsonList_->JsongLevelData_Model_2_Dic.Find(JsonList::Model2LevelKey(SaveData::Instance().CurLevelID));
  return found ? found->get() : nullptr;
}

// Integer division drops the remainder: 8 gives 6 and 3 gives 3, while anything below 3, negatives
// included, gives 0.
int GamePlayController::GetMaxMultipleOfThree(int value) { return value < 3 ? 0 : value / 3 * 3; }

void GamePlayController::AddNumDic_Model_2(int ID, Emoji_Model_2* emoji) { NumEmojiDic_Model_2[ID].push_back(emoji); }

// Fills one working list per unit size, first with the kinds the record forces and then with
// random ones up to a quota. It joins the lists, deals the object count over them and stores the
// result for the level. Without a record it returns false and stores nothing.
bool GamePlayController::Model_2_AnalyseCurLevel(const std::vector<int>& layerKinds) {
  InitDataList();
  Model2_LevelData* R = CurLevelRecord_Model_2();
  const int L = SaveData::Instance().CurLevelID;
  if (!R) {
    spdlog::error("Mode 2 analysis: no record for level {}", L);
    return false;
  }
  const int N = R->Num;
  const int C = R->ClassNum;

  // Has to come before the forced kinds are taken: the gold kinds reach the level only by being
  // appended to the record's TarID, which TakeForcedKinds_Model_2 reads.
  if (L > 7) PickGoldKinds(*R, L);
  EventManager<GameSceneEvent>::PostNotification(GameSceneEvent::StartGame, this);

  int t1 = 0, t15 = 0, t2 = 0;
  TakeForcedKinds_Model_2(*R, t1, t15, t2);

  const int S2 = static_cast<int>(Kuang_Gird_2_Unit.size());
  const int S15 = static_cast<int>(Kuang_Gird_15_Unit.size());
  const int a = GetMaxMultipleOfThree(S2);
  const int b = GetMaxMultipleOfThree(S15);
  int k15 = 0, k1 = 0;
  if (N > 0) {
    // Kinds are split in proportion to objects, rounding up for sizes 1.5 and 1, and size 2 gets
    // the remainder. With N = 48, C = 10, a = 6 and b = 12, size 1.5 gets ceil(2.5) = 3, size 1
    // gets ceil(6.25) = 7 and size 2 gets 10 - 3 - 7 = 0. The float casts matter, since integer
    // division would cut the shares to zero.
    k15 = static_cast<int>(std::ceil(static_cast<float>(b) / static_cast<float>(N) * static_cast<float>(C)));
    k1 = static_cast<int>(std::ceil(static_cast<float>(N - a - b) / static_cast<float>(N) * static_cast<float>(C)));
  } else {
    spdlog::warn("Mode 2 analysis: level {} has {} objects; no kinds by unit size", L, N);
  }
  const int k2 = N > 0 ? C - k15 - k1 : 0;
  spdlog::debug("Mode 2 analysis: {} objects on size-2 units, {} on size 1.5, {} on size 1; {} / {} / {} kinds", a, b,
                N - a - b, k2, k15, k1);

  const ModelEntries M = ShuffledModels();
  const int shape = model_filters::FilterValue(R->Shape);
  const int color = model_filters::FilterValue(R->Color);
  const int size = model_filters::FilterValue(R->Size);
  const int type = model_filters::FilterValue(R->Type);
  // A quota of zero or less draws nothing, so forced kinds beyond it stay in. A call may also add
  // no kind or several, so the lists can end up shorter or longer than planned; the dealing below
  // goes by their real length.
  for (int e = k2 - (t1 + t15 + t2); e > 0; --e) RetrunOtherModel_2_Id(M, shape, color, size, type, 2.0f);
  for (int e = k15 - t15; e > 0; --e) RetrunOtherModel_2_Id(M, shape, color, size, type, 1.5f);
  for (int e = k1 - t1; e > 0; --e) RetrunOtherModel_2_Id(M, shape, color, size, type, 1.0f);
  spdlog::debug("Mode 2 analysis: {} kinds of size 2, {} of size 1.5, {} of size 1", Sortid_2_List.size(),
                Sortid_15_List.size(), Sortid_1_List.size());

  // SortCurNum runs parallel to this joined order, size 2 first, then 1.5, then 1. The two lists
  // must keep the same length and order until the merge.
  SortidList = Sortid_2_List;
  SortidList.insert(SortidList.end(), Sortid_15_List.begin(), Sortid_15_List.end());
  SortidList.insert(SortidList.end(), Sortid_1_List.begin(), Sortid_1_List.end());
  SortCurNum.assign(SortidList.size(), 0);
  // Zero kinds deal nothing (logged) rather than dividing by zero.
  ShareOutInThrees(SortCurNum, N);
  MergeRepeatedKinds_Model_2();

  if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("{}", Joined("Mode 2 analysis: kinds", idList));
  if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("{}", Joined("Mode 2 analysis: counts", NumList));
  DataManager::SaveLevelDataList_Model2(L, idList, NumList, layerKinds, CurLevelGoldID, CurLevelGoldNum);
  // Comes after the gold and forced steps so that the record passed on carries the TarID they left
  // in it.
  DataManager::SaveLevelAllData_Model2(L, *R);
  return true;
}

// Draws gold kinds that are not yet targets, gives each a count and appends them to the record's
// targets. Range leaves out its upper bound, as its use for an index shows, so a level of more
// than 6 objects gets 2 to 4 gold kinds, each with a count of 1 or 2.
void GamePlayController::PickGoldKinds(Model2_LevelData& R, int level) {
  std::vector<std::string> T;
  for (const std::string& entry : R.TarID)
    if (!entry.empty()) T.push_back(entry);
  const int g = R.Num <= 6 ? 1 : engine::Random::Range(2, 5);
  const int count = static_cast<int>(GoldID.size());
  int draws = 0;
  for (int pick = 0; pick < g; ++pick) {
    int a = 0;
    for (;;) {
      a = engine::Random::Range(0, count);
      // The draws are counted across all picks and not per pick. When the limit is hit, the kind
      // just drawn is taken even if it is already a target, and the count starts again.
      if (++draws >= kMaxDraws) {
        spdlog::info("{} (gold kind of level {})", kOutOfRange, level);
        draws = 0;
        break;
      }
      if (!ContainsText(T, std::to_string(GoldID[static_cast<std::size_t>(a)]))) break;
    }
    const int kind = GoldID[static_cast<std::size_t>(a)];
    T.push_back(std::to_string(kind));
    CurLevelGoldID.push_back(kind);
    CurLevelGoldNum.push_back(engine::Random::Range(1, 3));
  }
  R.TarID = std::move(T);
}

void GamePlayController::TakeForcedKinds_Model_2(Model2_LevelData& R, int& t1, int& t15, int& t2) {
  t1 = t15 = t2 = 0;
  // An empty first entry stands for no targets at all, and the whole list is cleared, later
  // entries included.
  if (R.TarID.empty() || R.TarID.front().empty()) {
    R.TarID.clear();
    return;
  }
  for (const std::string& text : R.TarID) {
    int kind = 0;
    const ModelData* model = nullptr;
    // jsonList_ needs no check here, because the caller got its record through it.
    if (json_conventions::ParseIntegerText(text, kind)) model = jsonList_->JsonModelDataDic.Find(kind);
    if (!model) {
      spdlog::warn("Mode 2 analysis: target \"{}\" is not a model; skipped", text);
      continue;
    }
    // Comparing floats for equality works because 1, 1.5 and 2 are exact in binary. A target of
    // another unit size goes into no list and is not counted. A repeated target is pushed twice,
    // and the merge later adds its counts.
    if (model->Unitsize == 1.0f) {
      Sortid_1_List.push_back(kind);
      ++t1;
    } else if (model->Unitsize == 1.5f) {
      Sortid_15_List.push_back(kind);
      ++t15;
    } else if (model->Unitsize == 2.0f) {
      Sortid_2_List.push_back(kind);
      ++t2;
    }
  }
}

// Must run after the dealing, because it adds the counts of equal kinds and keeps the first
// position of each. Kinds 4, 7, 4 with counts 6, 3, 3 become 4, 7 with 9, 3, so the total is
// unchanged.
void GamePlayController::MergeRepeatedKinds_Model_2() {
  std::vector<int> kinds;
  std::vector<int> counts;
  for (std::size_t i = 0; i < SortidList.size(); ++i) {
    const auto at = std::find(kinds.begin(), kinds.end(), SortidList[i]);
    if (at == kinds.end()) {
      kinds.push_back(SortidList[i]);
      counts.push_back(SortCurNum[i]);
    } else {
      counts[static_cast<std::size_t>(at - kinds.begin())] += SortCurNum[i];
    }
  }
  // The copies come first, since the moves empty the local lists.
  SortidList = kinds;
  idList = std::move(kinds);
  SortCurNum = counts;
  NumList = std::move(counts);
}

// Any size other than 1 and 1.5 lands in the size-2 list, so the caller has to reject unknown
// sizes beforehand.
std::vector<int>& GamePlayController::WorkingList_Model_2(float sizeunit) {
  if (sizeunit == 1.0f) return Sortid_1_List;
  if (sizeunit == 1.5f) return Sortid_15_List;
  return Sortid_2_List;
}

// Adds a kind to the list of this unit size and returns it, or returns -1 when nothing can be
// picked. It takes the first new model that passes the filters; M is shuffled, so that choice is
// random. If only kinds already listed pass, or none do, the fallbacks below apply.
int GamePlayController::RetrunOtherModel_2_Id(const ModelEntries& M, int shape, int color, int size, int type,
                                              float sizeunit) {
  SaveData& save = SaveData::Instance();
  // Integer division: level 37 gives 3. The search below compares it with a model's UnlockLevel,
  // but only for smaller kinds borrowed by size 1.5; a kind of the exact size is not tested.
  save.UnlockLevel = save.CurLevelID / 10;
  const bool knownSize = sizeunit == 1.0f || sizeunit == 1.5f || sizeunit == 2.0f;
  if (!knownSize) {
    spdlog::warn("Mode 2 analysis: no kinds of unit size {}", sizeunit);
    return -1;
  }
  std::vector<int>& W = WorkingList_Model_2(sizeunit);
  if (M.empty()) {
    spdlog::warn("Mode 2 analysis: no models to pick from");
    return -1;
  }
  const Model2_LevelData* R = CurLevelRecord_Model_2();
  const std::vector<int> shapes = R ? model_filters::IntegerEntries(R->Shape) : std::vector<int>{};
  const std::vector<int> colors = R ? model_filters::IntegerEntries(R->Color) : std::vector<int>{};
  const std::vector<int> sizes = R ? model_filters::IntegerEntries(R->Size) : std::vector<int>{};
  const std::vector<int> types = R ? model_filters::IntegerEntries(R->Type) : std::vector<int>{};

  int last = -1;
  for (const auto& [id, m] : M) {
    if (!model_filters::Passes(shape, shapes, m->Shape) || !model_filters::Passes(color, colors, m->Color) ||
        !model_filters::Passes(size, sizes, m->Size) || !model_filters::Passes(type, types, m->Type)) {
      continue;
    }
    // Only the size-1.5 search may borrow smaller kinds, and only unlocked ones.
    if (m->Unitsize != sizeunit && !(sizeunit == 1.5f && m->Unitsize <= 1.5f && m->UnlockLevel <= save.UnlockLevel)) {
      continue;
    }
    if (Contains(W, m->ModelID)) {
      // Remembers a kind that passed but is already listed. If the loop ends without a new one,
      // this tells the fallbacks that the filters did match something.
      last = m->ModelID;
      continue;
    }
    W.push_back(m->ModelID);
    return m->ModelID;
  }

  // No new kind passed: fall back on random picks, bounded.
  const int count = static_cast<int>(M.size());
  int tries = 0;
  // Entered only when no model passed. It ignores filters and unit size and asks just for an
  // UnlockLevel of 0, so it may push a kind the list already has.
  while (last == -1) {
    const ModelData& m = *M[static_cast<std::size_t>(engine::Random::Range(0, count))].second;
    if (m.UnlockLevel == 0) {
      W.push_back(m.ModelID);
      return m.ModelID;
    }
    if (++tries >= kMaxDraws) {
      spdlog::info("{} (kind of unit size {})", kOutOfRange, sizeunit);
      tries = 0;
      break;
    }
  }
  int d = last;
  for (;;) {
    // True only for the -1 left by a failed random search, since any other d is in W by now. A d
    // with UnlockLevel 0 is returned without being added again.
    if (!Contains(W, d)) return d;
    const ModelData* model = jsonList_->JsonModelDataDic.Find(d);
    if (!model || model->UnlockLevel == 0) return d;
    // A locked kind: add a replacement (maybe one W already holds; the merge sums them).
    if (sizeunit == 2.0f) {
      d = M[static_cast<std::size_t>(engine::Random::Range(0, count))].second->ModelID;
    } else {
      // W cannot be empty here, because d was just found in it. Each pass pushes one more entry,
      // so a single call can lengthen W several times before a kind with UnlockLevel 0 comes up.
      d = W[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(W.size())))];
    }
    W.push_back(d);
    if (++tries >= kMaxDraws) {
      spdlog::info("{} (kind of unit size {})", kOutOfRange, sizeunit);
      return d;
    }
  }
}
