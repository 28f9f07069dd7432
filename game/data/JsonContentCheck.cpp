/*
 * Checks the game's content tables and gathers what is wrong as a list of problems, so that one
 * run shows many mistakes instead of stopping at the first. Run loads each table, notes those that
 * fail in failedTables_, and hands the rest to Check, which goes through models, layer kinds,
 * rewards, both modes and pools in turn. The checks share problems_, which Add fills. They consult
 * failedTables_ so that a table that did not load is not also reported as lacking its records.
 */
#include "game/data/JsonContentCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/data/JsonRecordReader.h"
#include "game/data/StoredKeys.h"

namespace {

std::string IdText(int id) { return "id " + std::to_string(id); }

// Exact comparison is sound because 1, 1.5 and 2 have exact float forms, as long as the value was
// parsed from such a text.
bool IsUnitSize(float s) { return s == 1.0f || s == 1.5f || s == 2.0f; }

std::string SizeText(float s) { return fmt::format("{}", s); }

}  // namespace

// Uses the formatter of ContentError, so a finding of the checks reads the same as a load failure.
std::string ContentProblem::Text() const { return ContentError::Format(table, record, recordId, member, problem); }

// The kind is the index, with slot 0 unused: kind 11 takes 9 units and kind 14 takes 5. A result
// of 0 means the kind is unknown, which CheckLayerKinds relies on.
int JsonContentCheck::UnitsOfLayerKind(int kind) {
  static constexpr std::array<int, 15> kUnits{0, 1, 2, 2, 2, 3, 4, 4, 4, 4, 6, 9, 6, 6, 5};
  return kind >= 1 && kind <= 14 ? kUnits[static_cast<std::size_t>(kind)] : 0;
}

// A problem of the table as a whole, such as an absent record, is passed with record 0 and an
// empty recordId; records themselves count from 1.
void JsonContentCheck::Add(const char* table, int record, const std::string& recordId, const std::string& member,
                           const std::string& problem) {
  problems_.push_back({table, record, recordId, member, problem});
}

std::vector<ContentProblem> JsonContentCheck::Run() {
  problems_.clear();
  failedTables_.clear();
  JsonList tables;
  std::map<int, FrameUnits> layouts;
  // Kept apart from problems_ because Check clears that member when it starts. Load problems come
  // first in the result.
  std::vector<ContentProblem> loadProblems;
  for (const char* table : JsonList::kTables) {
    try {
      const nlohmann::json document = JsonList::LoadTable(table);
      tables.ReadTable(table, document);
      if (std::string_view(table) == JsonList::kKuangListPre) layouts = ReadLayouts(document, loadProblems);
    } catch (const ContentError& e) {
      // The exception ends only this table; the loop goes on with the next one. The name is
      // remembered so that later checks do not report each record of the table as absent.
      loadProblems.push_back({e.table, e.record, e.recordId, e.member, e.problem});
      failedTables_.insert(table);
    }
  }
  std::vector<ContentProblem> found = Check(tables, layouts);
  loadProblems.insert(loadProblems.end(), found.begin(), found.end());
  return loadProblems;
}

// Takes the unit sizes straight from the raw document, one list of frames for each layer kind:
// "2,2;1.5,1" becomes {2, 2} and {1.5, 1}. A record with a missing or bad text is reported and
// left out of the map, and CheckLayerKinds then skips its size comparisons. If a kind occurs
// twice, the later good record replaces the earlier.
std::map<int, JsonContentCheck::FrameUnits> JsonContentCheck::ReadLayouts(const nlohmann::json& document,
                                                                          std::vector<ContentProblem>& problems) {
  std::map<int, FrameUnits> layouts;
  int position = 0;
  for (const auto& element : document) {
    ++position;
    JsonRecordReader r(JsonList::kKuangListPre, position, element);
    const int kind = r.IntegerText(members::kId);
    auto fail = [&](const std::string& problem) {
      problems.push_back({JsonList::kKuangListPre, position, r.RecordId(), members::kUnitSize, problem});
    };
    if (!element.contains(members::kUnitSize)) {
      fail("missing (the unit sizes of each frame, e.g. \"2,2;1.5,1\")");
      continue;
    }
    std::string text;
    if (!json_conventions::ScalarText(element[members::kUnitSize], text)) {
      fail("expected a text, got " + json_conventions::Describe(element[members::kUnitSize]));
      continue;
    }
    FrameUnits frames;
    bool ok = true;
    for (const std::string& frame : json_conventions::SplitListAt(text, ';')) {
      std::vector<float> units;
      for (const std::string& unit : json_conventions::SplitListAt(frame, ',')) {
        float size = 0.0f;
        if (!json_conventions::ParseNumberText(unit, size) || !IsUnitSize(size)) {
          fail("unit size \"" + unit + "\" is not 1, 1.5 or 2");
          ok = false;
          break;
        }
        units.push_back(size);
      }
      if (!ok) break;
      frames.push_back(std::move(units));
    }
    if (ok) layouts[kind] = std::move(frames);
  }
  return layouts;
}

std::vector<ContentProblem> JsonContentCheck::Check(const JsonList& tables, const std::map<int, FrameUnits>& layouts) {
  problems_.clear();
  tables_ = &tables;
  CheckModels(tables);
  CheckLayerKinds(tables, layouts);
  CheckRewards(tables);
  CheckMode1(tables);
  CheckMode2(tables, layouts);
  CheckPools(tables);
  tables_ = nullptr;
  // The failures belong to the run just finished. Left in place, they would silence the
  // absent-record checks in a later direct call of Check.
  failedTables_.clear();
  // A member is not moved by a plain return, so without std::move the list would be copied. The
  // clear at the start of Check makes the moved-from state harmless.
  return std::move(problems_);
}

void JsonContentCheck::CheckModels(const JsonList& t) {
  const char* table = JsonList::kModelList;
  int position = 0;
  for (const auto& [id, m] : t.JsonModelDataDic) {
    ++position;
    if (!IsUnitSize(m.Unitsize)) {
      Add(table, position, IdText(id), members::kUnitSize, "unit size " + SizeText(m.Unitsize) + " is not 1, 1.5 or 2");
    }
    if (m.Memo.empty()) Add(table, position, IdText(id), members::kMemo, "empty: name the emoji the model shows");
    const bool special = std::ranges::find(kSpecialKinds, id) != kSpecialKinds.end();
    if (special && m.UnlockLevel == 0) {
      Add(table, position, IdText(id), members::kUnlockLevle,
          "special item with 0: Mode 2's random fallback could deal it as a plain kind");
    }
  }
  // After a failed load the gold and special kinds could all seem absent, burying the one real
  // cause.
  if (failedTables_.contains(table)) return;
  for (int gold : kGoldID) {
    if (!t.JsonModelDataDic.contains(gold))
      Add(table, 0, "", "", "gold kind " + std::to_string(gold) + " has no model");
  }
  for (int special : kSpecialKinds) {
    if (!t.JsonModelDataDic.contains(special)) {
      Add(table, 0, "", "", "special item " + std::to_string(special) + " has no model");
    }
  }
}

void JsonContentCheck::CheckLayerKinds(const JsonList& t, const std::map<int, FrameUnits>& layouts) {
  const char* table = JsonList::kKuangListPre;
  int position = 0;
  for (const auto& [kind, k] : t.JsongKuangDataDic) {
    ++position;
    const std::string id = IdText(kind);
    const int units = UnitsOfLayerKind(kind);
    if (units == 0) {
      Add(table, position, id, members::kId, "layer kind " + std::to_string(kind) + " is not one of 1 ... 14");
      continue;
    }
    if (k.Type != units) {
      Add(table, position, id, members::kType,
          std::to_string(k.Type) + " differs from the " + std::to_string(units) + " units layer kind " +
              std::to_string(kind) + " takes");
    }
    // Every piece must mark cells; pieces the plan reader skips or clips are typos.
    std::array<int, kLayerPlanCells> seen{};
    std::vector<int> pieceCells;
    bool piecesOk = true;
    for (const std::string& piece : json_conventions::SplitListAt(k.array, ',')) {
      const auto ends = json_conventions::SplitListAt(piece, '-');
      int a = 0;
      int b = 0;
      // The size test must come first, since the later terms index ends[0] and ends[1]. The range
      // tests also keep the index into `seen` within bounds below.
      if (ends.size() != 2 || !json_conventions::ParseIntegerText(ends[0], a) ||
          !json_conventions::ParseIntegerText(ends[1], b) || a < 0 || b >= kLayerPlanCells || a > b) {
        Add(table, position, id, members::kArray, "piece \"" + piece + "\" is not a run a-b of cells 0 ... 48");
        piecesOk = false;
        continue;
      }
      for (int c = a; c <= b; ++c) {
        // The count is read before it is raised, so the first piece to use a cell passes and each
        // further one is reported.
        if (seen[static_cast<std::size_t>(c)]++ != 0) {
          Add(table, position, id, members::kArray, "cell " + std::to_string(c) + " is in two frames");
          piecesOk = false;
        }
      }
      // Both ends belong to the run, hence the + 1: "0-6" covers 7 cells.
      pieceCells.push_back(b - a + 1);
    }
    auto layout = layouts.find(kind);
    if (layout == layouts.end()) continue;  // reported by ReadLayouts
    const FrameUnits& frames = layout->second;
    std::size_t total = 0;
    for (const auto& f : frames) total += f.size();
    if (total != static_cast<std::size_t>(units)) {
      Add(table, position, id, members::kUnitSize,
          std::to_string(total) + " units where layer kind " + std::to_string(kind) + " takes " +
              std::to_string(units));
    }
    // After a bad piece, pieceCells may lack an entry or hold overlapping runs, so comparing it
    // with the frames would only add misleading reports.
    if (!piecesOk) continue;
    // Must precede the loop below, which uses one index for both lists.
    if (frames.size() != pieceCells.size()) {
      Add(table, position, id, members::kUnitSize,
          std::to_string(frames.size()) + " frames where \"array\" has " + std::to_string(pieceCells.size()));
      continue;
    }
    for (std::size_t f = 0; f < frames.size(); ++f) {
      float width = 0.0f;
      for (float s : frames[f]) width += s;
      // Sums of 1, 1.5 and 2 are exact in float, so != is reliable here. A frame "1.5,1.5" is 3
      // wide and fits the piece "0-2"; "2,1.5" is 3.5 wide and fits no whole number of cells.
      if (width != static_cast<float>(pieceCells[f])) {
        Add(table, position, id, members::kUnitSize,
            "frame " + std::to_string(f + 1) + " has units " + SizeText(width) + " cells wide on " +
                std::to_string(pieceCells[f]) + " cells");
      }
    }
  }
}

void JsonContentCheck::CheckRewards(const JsonList& t) {
  auto checkRow = [&](const char* table, int position, int id, int reward, int rewardNum) {
    if (reward < 1 || reward > 10) {
      Add(table, position, IdText(id), members::kReward,
          "reward code " + std::to_string(reward) + " is not one of 1 ... 10");
    }
    if (rewardNum <= 0)
      Add(table, position, IdText(id), members::kRewardNum, std::to_string(rewardNum) + " pays nothing");
  };
  // Stage tables wrap to 1 after a missing id, so ids must run 1, 2, 3 ... without a gap.
  auto checkKeys = [&](const char* table, const auto& dic) {
    if (failedTables_.contains(table)) return;
    if (dic.empty()) Add(table, 0, "", "", "no records");
    // Looking up as many ids as there are records is enough: if 1 ... n are all present among n
    // records, no other id can exist. With ids 1, 2 and 4 the search ends at 3. Only the first gap
    // is reported.
    for (int id = 1; id <= static_cast<int>(dic.size()); ++id) {
      if (!dic.contains(id)) {
        Add(table, 0, "", "", "no record with id " + std::to_string(id) + ": the stages wrap to 1 there");
        break;
      }
    }
  };
  const std::pair<const char*, const JsonDictionary<int, DailyRewardData>*> rewardTables[] = {
      {JsonList::kDailyReward, &t.JsonDailyRewardDataDic},
      {JsonList::kStarReward, &t.JsonStartRewardDataDic},
      {JsonList::kLevelReward, &t.JsonLevelRewardDataDic}};
  for (const auto& [table, dic] : rewardTables) {
    int position = 0;
    for (const auto& [id, r] : *dic) {
      ++position;
      checkRow(table, position, id, r.reward, r.rewardNum);
      if (r.coin < 0) Add(table, position, IdText(id), members::kCoin, "negative coins");
    }
    // Compares addresses to leave out the daily table, whose ids are days and are held to the
    // fixed range 1 ... 7 below.
    if (dic != &t.JsonDailyRewardDataDic) checkKeys(table, *dic);
  }
  if (!failedTables_.contains(JsonList::kDailyReward)) {
    int position = 0;
    for (const auto& [id, r] : t.JsonDailyRewardDataDic) {
      ++position;
      if (id < 1 || id > 7)
        Add(JsonList::kDailyReward, position, IdText(id), members::kId, "day outside 1 ... 7 is never claimed");
    }
    // Together with the loop above, this requires the ids to be exactly 1 ... 7: that one reports
    // extra days, this one absent days.
    for (int day = 1; day <= 7; ++day) {
      if (!t.JsonDailyRewardDataDic.contains(day)) {
        Add(JsonList::kDailyReward, 0, "", "", "no reward for day " + std::to_string(day));
      }
    }
  }
  int position = 0;
  for (const auto& [id, c] : t.JsonCollectItemDataDic) {
    ++position;
    checkRow(JsonList::kItemReward, position, id, c.reward, c.rewardNum);
    if (c.itemNum <= 0)
      Add(JsonList::kItemReward, position, IdText(id), members::kItemNum, "a stage needs at least one item");
  }
  checkKeys(JsonList::kItemReward, t.JsonCollectItemDataDic);
}
