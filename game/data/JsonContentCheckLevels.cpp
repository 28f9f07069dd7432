/*
 * Checks the level records of both modes and the two random pools for content that could not be
 * played, and reports each finding as a problem instead of stopping. Counts are tested first, then
 * layer kinds, then named models and attribute filters, since the later steps build on parsed
 * lists. Designed levels and pool records go through the same per-record checks; a pool record
 * passes level 0, which switches off the tests tied to one level number. The checks read the model
 * table through the shared tables pointer, so it must be set beforehand, and they consult the set
 * of failed tables to avoid reporting follow-on errors.
 */
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "game/data/JsonContentCheck.h"
#include "game/data/JsonRecordReader.h"
#include "game/data/StoredKeys.h"

namespace {

constexpr const char* kFilterMembers[4] = {members::kShape, members::kColor, members::kSize, members::kType};
constexpr const char* kDifficulties[3] = {"easy", "normal", "hard"};
// A draw that finds no free pool record takes one of records 11 ... 20.
constexpr int kMinPoolSize = 20;
// Up to three recent picks are kept out of a draw, so a class needs one more free record.
constexpr int kMinPerDifficulty = 4;
// Levels that run a booster guide; level 5's guide picks one object of the first filler kind.
constexpr int kGuideLevelWithPick = 5;

std::string IdText(int id) { return "id " + std::to_string(id); }

// Special kinds are kept out of both the fixed kinds and the counts of models a filter can supply.
bool IsSpecial(int kind) {
  return std::ranges::find(JsonContentCheck::kSpecialKinds, kind) != JsonContentCheck::kSpecialKinds.end();
}

// The level analysis' filter test: a filter whose first element is 0 is off; otherwise some
// element must equal the model's attribute.
bool Passes(const ModelData& m, const std::array<const std::vector<std::string>*, 4>& lists) {
  // The order must match FilterLists: shape, color, size, type. Each list needs at least one
  // element, because its front is read without a test.
  const int attributes[4] = {m.Shape, m.Color, m.Size, m.Type};
  for (int i = 0; i < 4; ++i) {
    int filter = 0;
    // An unreadable first element rejects the model, whereas a leading 0 lets it through this
    // filter. The four filters combine with "and", the elements inside one filter with "or".
    if (!json_conventions::ParseIntegerText(lists[i]->front(), filter)) return false;
    if (filter == 0) continue;
    bool any = false;
    for (const std::string& e : *lists[i]) {
      int v = 0;
      if (json_conventions::ParseIntegerText(e, v) && v == attributes[i]) any = true;
    }
    if (!any) return false;
  }
  return true;
}

// Maximal runs of occupied cells, as the placement rule sees a layer kind.
std::vector<std::vector<int>> Runs(const std::array<int, kLayerPlanCells>& seat) {
  std::vector<std::vector<int>> runs;
  for (int c = 0; c < kLayerPlanCells; ++c) {
    if (seat[static_cast<std::size_t>(c)] != 1) continue;
    // A new run opens at the first cell or after an unoccupied one, so there is always a run to
    // append to. Seats 1,1,0,1 give the runs {0,1} and {3}.
    if (c == 0 || seat[static_cast<std::size_t>(c - 1)] != 1) runs.emplace_back();
    runs.back().push_back(c);
  }
  return runs;
}

// Whether layer kind `upper` may be stacked directly on `lower`: every run of it rests on a cell of `lower`.
bool RestsOn(const KuangData& upper, const KuangData& lower) {
  const auto runs = Runs(upper.arraySeat);
  // Without this test a layer kind with no occupied cell would count as resting on anything, since
  // all_of is true for an empty range.
  if (runs.empty()) return false;
  // One supported cell is enough for a run. With runs {0,1} and {3}, a lower kind occupied at
  // cells 1 and 3 carries the upper one; occupied at cell 1 alone it does not.
  return std::ranges::all_of(runs, [&](const std::vector<int>& run) {
    return std::ranges::any_of(run, [&](int c) { return lower.arraySeat[static_cast<std::size_t>(c)] == 1; });
  });
}

// Finds gaps in the numbering by looking up each key from 1 to the highest level number present.
// With levels 1, 2 and 4 in the table, level 3 is reported.
template <class Dic>
void CheckDesignedLevelsFromOne(const Dic& dic, const std::string& prefix, const char* table,
                                std::vector<ContentProblem>& problems) {
  int highest = 0;
  for (const auto& entry : dic) highest = std::max(highest, entry.second->LevelId);
  for (int level = 1; level <= highest; ++level) {
    if (!dic.contains(prefix + std::to_string(level))) {
      problems.push_back({table, 0, "", "", "no designed level " + std::to_string(level)});
    }
  }
  // An empty table leaves the highest number at 0, so the loop above reports nothing and this case
  // needs its own problem.
  if (dic.empty()) problems.push_back({table, 0, "", "", "no designed levels"});
}

}  // namespace

// Returns false if some filter holds an element that is not an integer; callers then skip the
// steps that count passing models, whose results would mean little.
bool JsonContentCheck::CheckFilters(const char* table, int position, const std::string& id, const FilterLists& lists) {
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    for (const std::string& e : *lists[static_cast<std::size_t>(i)]) {
      int v = 0;
      if (!json_conventions::ParseIntegerText(e, v)) {
        Add(table, position, id, kFilterMembers[i], "\"" + e + "\" is not an attribute code");
        ok = false;
        // Leaves only the current filter, so a record gets at most one problem for each of its
        // four filters.
        break;
      }
    }
  }
  return ok;
}

// Runs after CheckFilters has accepted the lists. A special kind absent from the model table is
// skipped, as no filter can admit it.
void JsonContentCheck::CheckSpecialsExcluded(const char* table, int position, const std::string& id,
                                             const FilterLists& lists) {
  for (int kind : kSpecialKinds) {
    const ModelData* m = tables_->JsonModelDataDic.Find(kind);
    if (m != nullptr && Passes(*m, lists)) {
      Add(table, position, id, members::kType,
          "the filters admit special item " + std::to_string(kind) + " (" + m->Memo + ")");
    }
  }
}

// Returns the accepted kinds in list order, without duplicates. Callers subtract their number from
// the kinds still to be drawn, and the Mode 2 tutorial check reads the first one.
std::vector<int> JsonContentCheck::CheckFixedKinds(const char* table, int position, const std::string& id,
                                                   const char* member, const std::vector<std::string>& list,
                                                   bool zeroMeansNone) {
  std::vector<int> kinds;
  int first = 0;
  // The two modes write "no fixed kinds" differently: Mode 1 with a leading 0, Mode 2 with an
  // empty first element. The list itself must not be empty.
  if (zeroMeansNone ? (json_conventions::ParseIntegerText(list.front(), first) && first == 0) : list.front().empty()) {
    return kinds;
  }
  for (const std::string& e : list) {
    int kind = 0;
    if (!json_conventions::ParseIntegerText(e, kind)) {
      Add(table, position, id, member, "\"" + e + "\" is not a model id");
    } else if (!tables_->JsonModelDataDic.contains(kind)) {
      Add(table, position, id, member, "model " + e + " is not in " + JsonList::kModelList);
    } else if (IsSpecial(kind)) {
      Add(table, position, id, member, "special item " + e + " cannot be a level kind");
    } else if (std::ranges::find(kinds, kind) != kinds.end()) {
      Add(table, position, id, member, "model " + e + " is named twice");
    } else {
      kinds.push_back(kind);
    }
  }
  return kinds;
}

void JsonContentCheck::CheckMode1Level(const char* table, int position, const LevelData& d, int level) {
  const std::string id = IdText(d.Id);
  auto add = [&](const char* member, const std::string& problem) { Add(table, position, id, member, problem); };
  if (d.TarClassNum < 1) add(members::kTarClassNum, "a level needs at least one target kind");
  // The remainder test accepts 0, so a level without fillers passes; a lack of targets is caught
  // by the comparison with the number of kinds below.
  if (d.TarNum % 3 != 0) add(members::kTarNum, std::to_string(d.TarNum) + " is not a multiple of 3");
  if (d.OtherNum % 3 != 0) add(members::kOtherNum, std::to_string(d.OtherNum) + " is not a multiple of 3");
  // Each kind needs at least one group of three. With 4 target kinds, 9 targets pass the
  // multiple-of-3 test but are reported here, because 12 are needed.
  if (d.TarClassNum >= 1 && d.TarNum < 3 * d.TarClassNum) {
    add(members::kTarNum, std::to_string(d.TarNum) + " targets leave a target kind without objects (" +
                              std::to_string(3 * d.TarClassNum) + " needed)");
  }
  if (d.OtherClassNum < 0) add(members::kOtherClassNum, "negative");
  if (d.OtherClassNum == 0 && d.OtherNum > 0) add(members::kOtherNum, "filler objects without filler kinds");
  if (d.OtherClassNum > 0 && d.OtherNum < 3 * d.OtherClassNum) {
    add(members::kOtherNum, std::to_string(d.OtherNum) + " fillers leave a filler kind without objects (" +
                                std::to_string(3 * d.OtherClassNum) + " needed)");
  }
  if (d.LevelTime <= 0) add(members::kLevelTime, "the level clock needs a positive number of seconds");
  if (d.CollectItem < 0) add(members::kCollectItem, "negative");
  if (level == kGuideLevelWithPick && (d.OtherClassNum < 1 || d.OtherNum < 3)) {
    add(members::kOtherClassNum, "the booster guide of level 5 picks an object of the first filler kind");
  }
  // With no usable model table, every named id would be reported as missing, so the model checks
  // are left out.
  if (failedTables_.contains(JsonList::kModelList)) return;
  const std::vector<int> tar = CheckFixedKinds(table, position, id, members::kTarModel, d.TarModel, true);
  const std::vector<int> other = CheckFixedKinds(table, position, id, members::kOtherModel, d.OtherModel, true);
  if (static_cast<int>(tar.size()) > d.TarClassNum) add(members::kTarModel, "more fixed kinds than tarClassNum");
  if (static_cast<int>(other.size()) > d.OtherClassNum)
    add(members::kOtherModel, "more fixed kinds than otherClassNum");
  const FilterLists lists{&d.Shape, &d.Color, &d.Size, &d.Type};
  if (!CheckFilters(table, position, id, lists)) return;
  CheckSpecialsExcluded(table, position, id, lists);
  int passing = 0;
  // Counts the models still open to a filter draw. Fixed kinds are left out because they already
  // fill their own places.
  for (const auto& [kind, m] : tables_->JsonModelDataDic) {
    if (!IsSpecial(kind) && std::ranges::find(tar, kind) == tar.end() &&
        std::ranges::find(other, kind) == other.end() && Passes(m, lists)) {
      ++passing;
    }
  }
  // Each side is clamped at 0 so that surplus fixed kinds on one side cannot hide a shortage on
  // the other. With 3 target kinds, 1 of them fixed, and 5 filler kinds, 2 of them fixed, 2 + 3 =
  // 5 models must pass.
  const int needed = std::max(0, d.TarClassNum - static_cast<int>(tar.size())) +
                     std::max(0, d.OtherClassNum - static_cast<int>(other.size()));
  if (passing < needed) {
    add(members::kTarClassNum, "the level picks " + std::to_string(needed) + " kinds but only " +
                                   std::to_string(passing) + " models pass its filters");
  }
}

void JsonContentCheck::CheckMode1(const JsonList& t) {
  const char* table = JsonList::kLevelList;
  // A table that failed to load would show up as missing levels, so the numbering is checked only
  // when it loaded.
  if (!failedTables_.contains(table)) CheckDesignedLevelsFromOne(t.JsongLevelDataDic, "Level", table, problems_);
  int position = 0;
  for (const auto& [key, d] : t.JsongLevelDataDic) {
    ++position;
    if (d->LevelId < 1) Add(table, position, IdText(d->Id), members::kLevel, "level numbers start at 1");
    CheckMode1Level(table, position, *d, d->LevelId);
  }
}

// Layer checks come before the model checks, so they still run when the model table failed to
// load.
void JsonContentCheck::CheckMode2Level(const char* table, int position, const Model2_LevelData& d, int level,
                                       const JsonList& t, const std::map<int, FrameUnits>& layouts) {
  const std::string id = IdText(d.Id);
  auto add = [&](const char* member, const std::string& problem) { Add(table, position, id, member, problem); };
  if (d.Num <= 0 || d.Num % 3 != 0) add(members::kNum, std::to_string(d.Num) + " is not a positive multiple of 3");
  if (d.ClassNum < 1) add(members::kClassNum, "a level needs at least one kind");
  if (d.ClassNum >= 1 && d.Num > 0 && d.Num < 3 * d.ClassNum) {
    add(members::kNum, std::to_string(d.Num) + " objects leave a kind without objects (" +
                           std::to_string(3 * d.ClassNum) + " needed)");
  }
  if (d.LevelTime <= 0) add(members::kLevelTime, "the level clock needs a positive number of seconds");

  // Layer kinds: named ones exist, a first layer (kind 5 or above) can be drawn, each can be topped.
  std::vector<int> weighted;
  for (int kind = 1; kind <= kLayerKindCount; ++kind) {
    const int w = LayerWeight(d, kind);
    const char* member = members::Weigh(kind);
    if (w < 0) add(member, "negative weight");
    if (w <= 0) continue;
    // If the layer-kind table itself failed, the kind still joins the weighted list; the
    // first-layer and capacity tests can then run, while the stacking test skips it for want of a
    // record.
    if (!t.JsongKuangDataDic.contains(kind) && !failedTables_.contains(JsonList::kKuangListPre)) {
      add(member, "layer kind " + std::to_string(kind) + " is not in " + JsonList::kKuangListPre);
      continue;
    }
    weighted.push_back(kind);
  }
  if (std::ranges::none_of(weighted, [](int k) { return k >= 5; })) {
    add(members::Weigh(5), "no weighted layer kind of 5 or above for the first layer");
  }
  // The frame builder stops at kMaxLayers layers; objects beyond what they hold are never seated
  // and the level can never be cleared.
  int widest = 0;
  for (int kind : weighted) widest = std::max(widest, UnitsOfLayerKind(kind));
  // The bound assumes every layer is of the widest weighted kind. If that kind takes 9 units, 100
  // layers hold 900, so 903 objects are reported.
  if (widest > 0 && d.Num > kMaxLayers * widest) {
    add(members::kNum, fmt::format("{} objects cannot be seated: {} layers of at most {} units hold {}", d.Num,
                                   kMaxLayers, widest, kMaxLayers * widest));
  }
  for (int lower : weighted) {
    const KuangData* below = t.JsongKuangDataDic.Find(lower);
    if (below == nullptr) continue;
    bool topped = false;
    for (int upper = 1; upper <= kLayerKindCount && !topped; ++upper) {
      const KuangData* above = t.JsongKuangDataDic.Find(upper);
      // Kinds 1 to 5 are candidates even without a weight; higher kinds count only when this level
      // gives them one. The search ends at the first kind that fits.
      const bool candidate = upper <= 5 || std::ranges::find(weighted, upper) != weighted.end();
      topped = candidate && above != nullptr && RestsOn(*above, *below);
    }
    if (!topped) add(members::Weigh(lower), "no candidate layer kind can rest on layer kind " + std::to_string(lower));
  }
  if (level == 1) {
    for (int kind : weighted) {
      auto layout = layouts.find(kind);
      if (kind < 5 || layout == layouts.end()) continue;
      int big = 0;
      // Units are added up over all frames of the kind. Frames "2,2;1.5,1.5,1" give 2 + 0 = 2
      // size-2 units, one short of the 3 needed.
      for (const auto& frame : layout->second) big += static_cast<int>(std::ranges::count(frame, 2.0f));
      if (big < 3) {
        add(members::Weigh(kind), "a first layer of kind " + std::to_string(kind) + " offers " + std::to_string(big) +
                                      " size-2 units; the tutorial needs 3");
      }
    }
  }

  if (failedTables_.contains(JsonList::kModelList)) return;
  const std::vector<int> forced = CheckFixedKinds(table, position, id, members::kTarID, d.TarID, false);
  if (level == 1) {
    const ModelData* first = forced.empty() ? nullptr : t.JsonModelDataDic.Find(forced.front());
    if (first == nullptr || first->Unitsize != 2.0f) {
      add(members::kTarID, "the tutorial's first kind must be a size-2 model, named first");
    }
  }
  const FilterLists lists{&d.Shape, &d.Color, &d.Size, &d.Type};
  if (!CheckFilters(table, position, id, lists)) return;
  CheckSpecialsExcluded(table, position, id, lists);
  // Each unit size may be asked for up to classNum kinds; the 1.5 search may borrow unlocked size-1 models.
  const int unlocked = level / 10;
  // Integer division sets the unlock step: level 25 gives 2, so the 1.5 search also counts smaller
  // models whose UnlockLevel is 2 or less. The exact float comparisons work because 2, 1.5 and 1
  // have exact binary forms.
  for (float size : {2.0f, 1.5f, 1.0f}) {
    int available = 0;
    int forcedOfSize = 0;
    for (const auto& [kind, m] : t.JsonModelDataDic) {
      const bool isForced = std::ranges::find(forced, kind) != forced.end();
      if (isForced && m.Unitsize == size) ++forcedOfSize;
      if (isForced || IsSpecial(kind) || !Passes(m, lists)) continue;
      if (m.Unitsize == size || (size == 1.5f && m.Unitsize < 1.5f && m.UnlockLevel <= unlocked)) ++available;
    }
    // Forced kinds lower the need only for their own size. With classNum 4 and one forced size-2
    // kind, 3 more size-2 models must pass, but 4 for each of the other sizes.
    const int needed = d.ClassNum - forcedOfSize;
    if (available < needed) {
      add(members::kClassNum, "up to " + std::to_string(needed) + " kinds of unit size " + fmt::format("{}", size) +
                                  " may be picked but only " + std::to_string(available) + " models pass the filters");
    }
  }
}

void JsonContentCheck::CheckMode2(const JsonList& t, const std::map<int, FrameUnits>& layouts) {
  const char* table = JsonList::kModel2LevelList;
  if (!failedTables_.contains(table)) {
    CheckDesignedLevelsFromOne(t.JsongLevelData_Model_2_Dic, "Model_2_Level", table, problems_);
  }
  int position = 0;
  for (const auto& [key, d] : t.JsongLevelData_Model_2_Dic) {
    ++position;
    if (d->LevelId < 1) Add(table, position, IdText(d->Id), members::kLevel, "level numbers start at 1");
    CheckMode2Level(table, position, *d, d->LevelId, t, layouts);
  }
}

void JsonContentCheck::CheckPools(const JsonList& t) {
  // Both modes share one memory of recent pool picks by id, so ids must differ across the pools.
  std::map<int, const char*> owner;
  auto checkPool = [&](const char* table, const auto& pool, auto checkRecord) {
    std::map<std::string, int> perClass;
    int position = 0;
    for (const auto& d : pool) {
      ++position;
      const std::string id = IdText(d->Id);
      if (std::ranges::find(kDifficulties, d->difficulty) == std::end(kDifficulties)) {
        Add(table, position, id, members::kDifficulty,
            "\"" + d->difficulty + "\" is not easy, normal or hard: never drawn");
      }
      ++perClass[d->difficulty];
      // The first record to use an id stays its owner, so a later one is reported against that
      // table. The map outlives both calls below, which is how a clash between the pools is found.
      if (auto [it, fresh] = owner.emplace(d->Id, table); !fresh) {
        Add(table, position, id, members::kId,
            it->second == table
                ? std::string("appears twice in the pool")
                : std::string("also used in ") + it->second + ": the memory of recent picks mixes them");
      }
      checkRecord(position, *d);
    }
    // Size and class counts say nothing about a table that failed to load, so only the per-record
    // checks apply to it.
    if (failedTables_.contains(table)) return;
    if (static_cast<int>(pool.size()) < kMinPoolSize) {
      Add(table, 0, "", "",
          std::to_string(pool.size()) + " records: a draw that finds no free record takes one of records 11 ... 20");
    }
    for (const char* difficulty : kDifficulties) {
      // Indexing creates a missing class with count 0, so a difficulty with no records is reported
      // too. A pool of 17 easy and 3 normal records passes the size test but fails for normal and
      // for hard.
      if (perClass[difficulty] < kMinPerDifficulty) {
        Add(table, 0, "", "",
            std::to_string(perClass[difficulty]) + " \"" + difficulty + "\" records: " +
                std::to_string(kMinPerDifficulty) + " are needed so recent picks never use up a class");
      }
    }
  };
  // Level 0 keeps the level 5 guide test from applying to pool records.
  checkPool(JsonList::kLevelAll, t.JsongLevelAllDataList,
            [&](int position, const LevelData& d) { CheckMode1Level(JsonList::kLevelAll, position, d, 0); });
  const std::map<int, FrameUnits> kNoLayouts;  // level 1's tutorial is the only layout check
  checkPool(JsonList::kModel2LevelAll, t.JsongLevelAllDataList_Model2, [&](int position, const Model2_LevelData& d) {
    CheckMode2Level(JsonList::kModel2LevelAll, position, d, 0, t, kNoLayouts);
  });
}
