#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/JsonList.h"

// One problem found in the shipped content, located like a ContentError.
struct ContentProblem {
  std::string table;
  int record = 0;  // 1-based position; 0 for the table as a whole
  std::string recordId;
  std::string member;
  std::string problem;

  std::string Text() const;
};

// Checks the content tables against what the game relies on: counts dealt in threes, enough
// models for every level's filters, layer kinds that exist and stack, reward codes the game
// pays, pools that every difficulty draw can use, and the first levels' tutorials.
class JsonContentCheck {
 public:
  // Unit sizes of each frame of a layer kind, frames in the order of its "array" pieces (the
  // "unitSize" member of the layer-kind table, e.g. "2,2;1.5,1.5,1").
  using FrameUnits = std::vector<std::vector<float>>;

  // Loads every table from the assets folder (each on its own, so one bad table does not hide
  // the problems of the others) and checks them.
  std::vector<ContentProblem> Run();

  // Checks tables already loaded. `layouts` holds the frame units per layer kind.
  std::vector<ContentProblem> Check(const JsonList& tables, const std::map<int, FrameUnits>& layouts);

  // Reads the frame units of every layer kind from the layer-kind table's document; problems
  // with the member go to `problems`.
  static std::map<int, FrameUnits> ReadLayouts(const nlohmann::json& document, std::vector<ContentProblem>& problems);

  // Mode 2 kinds that may turn gold.
  static constexpr std::array<int, 18> kGoldID{70,  76,  79,  89,  92,  93,  94,  98,  99,
                                               101, 103, 104, 105, 108, 109, 116, 117, 118};
  // Kinds levels spawn on purpose and must never draw by filter.
  static constexpr std::array<int, 4> kSpecialKinds{1001, 2001, 2002, 2003};
  // Units taken per layer kind 1 ... 14.
  static int UnitsOfLayerKind(int kind);
  // The most layers the Mode 2 frame builder stacks (its numberOfMaxLayers).
  static constexpr int kMaxLayers = 100;

 private:
  void Add(const char* table, int record, const std::string& recordId, const std::string& member,
           const std::string& problem);
  void CheckModels(const JsonList& t);
  void CheckLayerKinds(const JsonList& t, const std::map<int, FrameUnits>& layouts);
  void CheckRewards(const JsonList& t);
  void CheckMode1(const JsonList& t);
  void CheckMode2(const JsonList& t, const std::map<int, FrameUnits>& layouts);
  void CheckPools(const JsonList& t);

  // Per-record checks shared by designed and pool levels.
  void CheckMode1Level(const char* table, int position, const LevelData& d, int level);
  void CheckMode2Level(const char* table, int position, const Model2_LevelData& d, int level, const JsonList& t,
                       const std::map<int, FrameUnits>& layouts);
  using FilterLists = std::array<const std::vector<std::string>*, 4>;  // shape, color, size, type
  bool CheckFilters(const char* table, int position, const std::string& id, const FilterLists& lists);
  // Problems with designer-fixed kinds; returns the valid ones.
  std::vector<int> CheckFixedKinds(const char* table, int position, const std::string& id, const char* member,
                                   const std::vector<std::string>& list, bool zeroMeansNone);
  void CheckSpecialsExcluded(const char* table, int position, const std::string& id, const FilterLists& lists);

  std::vector<ContentProblem> problems_;
  const JsonList* tables_ = nullptr;
  std::set<std::string> failedTables_;
};
