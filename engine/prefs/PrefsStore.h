#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A stored value as SQLite holds it. monostate: a value of a kind we never write (blob, null).
using PrefValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The SQLite file behind Prefs: one key/value table in WAL mode, every statement prepared.
// It reads the whole table at open and writes batches of changes in one transaction.
class PrefsStore {
 public:
  enum class OpenResult {
    Opened,    // the file opened and read cleanly
    Replaced,  // the file was damaged or unusable: moved aside, a fresh one holds what was readable
    InMemory,  // no usable file (or none asked for): values live in memory for this run
  };

  PrefsStore() = default;
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Opens `file` (an empty path means memory only) and fills `values` with what it holds.
  // Never throws; problems are logged, one line each.
  OpenResult Open(const std::filesystem::path& file, PrefMap& values);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  // One change: the key and its new value, or nullptr to delete it.
  struct Change {
    std::string_view key;
    const PrefValue* value;
  };
  // Writes every change in one transaction. On failure nothing is written and `error` says why.
  bool Commit(const std::vector<Change>& changes, std::string& error);

  // SQLite's own check of the whole file: "ok" when it is sound.
  std::string IntegrityCheck();

  // The name a damaged file is moved to: "<stem>.broken-<UTC stamp>[-n]<ext>" next to it.
  static std::filesystem::path AsideName(const std::filesystem::path& file);

 private:
  enum class Status { Ok, Damaged, Unopenable, Busy };
  Status TryOpen(const std::filesystem::path& file, PrefMap& values, std::string& error);
  bool OpenMemory();
  bool Prepare();
  void Finalize();
  bool WriteAll(const PrefMap& values, std::string& error);
  // Moves the file and its WAL companions aside; returns the new main name, empty on failure.
  std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
