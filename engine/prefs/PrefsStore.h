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
// The file is read first and judged after: only SQLite reporting it corrupt moves it aside (at
// most once per file and process); a file that reads whole but cannot be written is kept and
// used read-only. A launch that finds the file whole copies it to the last good copy beside it,
// which a damaged file is rebuilt from.
class PrefsStore {
 public:
  enum class OpenResult {
    Opened,    // the file opened and read cleanly
    ReadOnly,  // the file read cleanly but cannot be written now; each commit tries again
    Replaced,  // the file was damaged: moved aside, a fresh one holds the last good copy and
               // whatever of the damaged file was readable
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
  // A file is in use (read-only included); false when values live in memory only.
  bool isOpen() const { return !file_.empty(); }
  bool isReadOnly() const { return readOnly_; }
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
  // Checks the file whole and, when it is, copies it to the last good copy through SQLite's
  // online backup (into a scratch file first, so a crash never leaves half a copy).
  bool Backup(std::string& error);

  // The name a damaged file is moved to: "<stem>.broken-<UTC stamp>[-n]<ext>" next to it.
  static std::filesystem::path AsideName(const std::filesystem::path& file);
  // The last good copy of `file`: "<stem>.backup<ext>" next to it.
  static std::filesystem::path BackupName(const std::filesystem::path& file);

 private:
  // Unwritable: any failure that says nothing about the file's contents (full disk, I/O error,
  // no permission, cannot open).
  enum class Status { Ok, Damaged, Unwritable, Busy };
  static Status Judge(int rc);
  Status TryOpen(const std::filesystem::path& file, bool readOnly, PrefMap& values, std::string& error);
  OpenResult Rebuild(const std::filesystem::path& file, PrefMap& values, const std::string& damage);
  bool ReopenWritable(std::string& error);
  bool CopyToBackup(std::string& error);
  bool Prepare();
  // Ends the connection but keeps the file in use (a read-only store holds no connection).
  void CloseDb();
  bool WriteAll(const PrefMap& values, std::string& error);
  // Moves the file and its WAL companions aside; returns the new main name, empty on failure.
  std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool readOnly_ = false;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
