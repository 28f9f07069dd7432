#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonRecords.h"
#include "game/data/SaveData.h"

class JsonList;

// The object lists stored for one Mode 1 level: model ids (target kinds first) and the count of
// each, in the same order.
struct LevelDataLists {
  std::vector<int> idlist;
  std::vector<int> numlist;
};

// The lists stored for one Mode 2 level.
struct LevelDataLists_Model2 {
  std::vector<int> idlist;
  std::vector<int> numlist;
  std::vector<int> laylist;  // layer kinds, layer 0 first
  std::vector<int> Goldidlist;
  std::vector<int> Goldnumlist;
};

// Copies SaveData to and from stored settings (engine::Prefs), and keeps the per-level lists
// and records of level analysis. Writes reach the disk in the frame-end commit, so a full save
// is one transaction. Nothing here throws: stored settings never stop the game.
class DataManager {
 public:
  // Fills SaveData from stored settings; absent keys give the initial values.
  static void LoadGameDataFromJson();
  // Writes every stored field of SaveData (same as SaveToPlayerPrefs).
  static void SaveGameDataToJson();
  static void SaveToPlayerPrefs();
  // Runs at the end of every full save, for what only the level controller knows (the running
  // heart timers as they stand now); an empty action removes it.
  static void SetAfterSave(std::function<void()> action);

  // Collection total, then the pre-level boosters; a key that is absent leaves the field as is.
  static void LoadCollectItem();
  static void SaveCollectItem();
  // In-level boosters, slots 0 ... 9.
  static void LoadSkillItem();
  static void SaveSkillItem(int i);
  // The three pre-level boosters.
  static void LoadProSkillItem();
  static void SaveProSkillItem();

  static void SaveLevelDataList(int CurLevel, const std::vector<int>& idlist, const std::vector<int>& numlist);
  // Nothing when the lists are not stored, or cannot be read back (logged); the caller then
  // analyses the level afresh.
  [[nodiscard]] static std::optional<LevelDataLists> LoadLevelDataList(int CurLevel);
  // Whether stored lists still make sense against the tables: every kind known and listed once,
  // no count below 0; for Mode 2 also at least one layer, every layer kind known, and the gold
  // kinds among the level's kinds. Logs why not; the caller then draws the level afresh.
  [[nodiscard]] static bool ListsFit(int CurLevel, const LevelDataLists& lists, const JsonList& tables);
  [[nodiscard]] static bool ListsFit(int CurLevel, const LevelDataLists_Model2& lists, const JsonList& tables);
  static void SaveLevelAllData(int CurLevel, const LevelData& levelData);
  // Nothing when the record is absent, empty or unreadable (logged when unreadable).
  [[nodiscard]] static std::optional<LevelData> LoadLevelAllData(int CurLevel);

  static void SaveLevelDataList_Model2(int CurLevel, const std::vector<int>& idlist, const std::vector<int>& numlist,
                                       const std::vector<int>& laylist, const std::vector<int>& Goldidlist,
                                       const std::vector<int>& Goldnumlist);
  [[nodiscard]] static std::optional<LevelDataLists_Model2> LoadLevelDataList_Model2(int CurLevel);
  static void SaveLevelAllData_Model2(int CurLevel, const Model2_LevelData& levelData);
  [[nodiscard]] static std::optional<Model2_LevelData> LoadLevelAllData_Model2(int CurLevel);

  // Seconds since 2020-01-01 00:00:00, rounded to the nearest (halves to even); dates beyond
  // the 32-bit range clamp to its ends.
  static int TimeToTimeStamp(DateTime dateTime);
  static DateTime TimeStampToTime(int timeStamp);

  // The stored text forms, shared with the tests and the fuzzer.
  static std::string JoinList(const std::vector<int>& list);
  // Decimal ints joined by ","; the empty text is the empty list. Nothing for any other text.
  [[nodiscard]] static std::optional<std::vector<int>> SplitList(std::string_view text);
  static std::string LevelDataToJson(const LevelData& levelData);
  static std::string Model2LevelDataToJson(const Model2_LevelData& levelData);
  // Nothing for an empty text or record; `problem` says why when the text is not a record.
  [[nodiscard]] static std::optional<LevelData> LevelDataFromJson(std::string_view text,
                                                                  std::string* problem = nullptr);
  [[nodiscard]] static std::optional<Model2_LevelData> Model2LevelDataFromJson(std::string_view text,
                                                                               std::string* problem = nullptr);
};
