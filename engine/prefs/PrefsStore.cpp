/*
 * Keeps the key/value table in one SQLite file and decides what to do when that file is busy,
 * unwritable or damaged. Open calls TryOpen, which reads and checks the file and returns a Status;
 * that status leads to normal use, a read-only retry, plain memory or Rebuild. Commit later writes
 * batches through the statements Prepare made, first reopening the file if it was read-only. Three
 * fields carry the state between calls: with `file_` empty the store is in memory, with `file_`
 * set and `readOnly_` true no connection is held, and otherwise `db_` is live. Failed attempts
 * leave `db_` for the caller to release with CloseDb.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <set>
#include <system_error>

#include <date/date.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Runs one fixed statement (no outside text ever reaches SQL) and returns its first text cell.
int RunFixed(sqlite3* db, const char* sql, std::string* firstCell = nullptr) {
  // Steps through all rows even though only the first cell is kept, because the statement has
  // finished without error only once SQLITE_DONE arrives.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstCell) {
      const auto* text = sqlite3_column_text(stmt, 0);
      *firstCell = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Must be called before anything else uses the connection, since sqlite3_errmsg describes the most
// recent call. The null case covers an open that could not even allocate a handle.
std::string Describe(sqlite3* db, int rc) {
  return db ? fmt::format("{} ({})", sqlite3_errmsg(db), sqlite3_errstr(rc)) : sqlite3_errstr(rc);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  // Appends to the full name, the way SQLite names its companion files: prefs.db gives
  // prefs.db-wal. Replacing the extension would miss them.
  return std::filesystem::path(p.string() + suffix);
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

PrefsStore::Status PrefsStore::Judge(int rc) {
  // Extended codes keep the primary code in the low byte, so the mask groups them:
  // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Only the two codes that speak
  // about the content count as damage, because that verdict gets the file moved.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Status::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Status::Damaged;
    default: return Status::Unwritable;
  }
}

std::filesystem::path PrefsStore::BackupName(const std::filesystem::path& file) {
  // Turns prefs.db into prefs.backup.db, in the same directory, so the final rename in
  // CopyToBackup stays within one directory.
  return file.parent_path() / (file.stem().string() + ".backup" + file.extension().string());
}

std::filesystem::path PrefsStore::AsideName(const std::filesystem::path& file) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string stamp = date::format("%Y%m%d-%H%M%S", now);
  const std::string stem = file.stem().string();
  const std::string ext = file.extension().string();
  std::filesystem::path candidate = file.parent_path() / (stem + ".broken-" + stamp + ext);
  std::error_code ec;
  // Two files moved within the same second would share a stamp, so the second gets "-2", the next
  // "-3". symlink_status does not follow links, so a dangling link also counts as a taken name.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
    candidate = file.parent_path() / fmt::format("{}.broken-{}-{}{}", stem, stamp, n, ext);
  return candidate;
}

std::filesystem::path PrefsStore::MoveAside(const std::filesystem::path& file, std::string& error) {
  std::filesystem::path aside = AsideName(file);
  std::error_code ec;
  // The main file goes first: if this fails nothing has moved and the companions still match it.
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // The WAL may hold committed pages: it travels with its file so the kept copy stays whole.
  for (const char* suffix : kCompanions) {
    std::error_code ignored;
    if (std::filesystem::exists(WithSuffix(file, suffix), ignored))
      std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(aside, suffix), ignored);
  }
  return aside;
}

// Opens, reads and checks the file in one go. On failure `values` keeps the rows read so far,
// which Rebuild uses, and `db_` may still be set because SQLite usually returns a handle even for
// a failed open. The caller must then call CloseDb.
PrefsStore::Status PrefsStore::TryOpen(const std::filesystem::path& file, bool readOnly, PrefMap& values,
                                       std::string& error) {
  values.clear();
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  auto fail = [&](int code) {
    error = Describe(db_, code);
    return Judge(code);
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to half a second for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db_, 500);

  if (!readOnly) {
    std::string mode;
    if ((rc = RunFixed(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    // NORMAL in WAL mode: a commit survives the process dying at any moment; only a power cut
    // may lose the newest commits, and the file stays consistent either way.
    if ((rc = RunFixed(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = RunFixed(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) !=
        SQLITE_OK)
      return fail(rc);
    // SQLite may open a write-protected file read-only although read-write was asked for, and the
    // steps above can succeed on an existing table. Without this test the problem would show only
    // at the first commit.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      error = "the file is read-only";
      return Status::Unwritable;
    }
  }

  // Read everything; a damaged page stops the scan, and what came before it is kept.
  sqlite3_stmt* scan = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &scan, nullptr)) != SQLITE_OK) return fail(rc);
  while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
    if (!keyText) continue;
    // The byte count is asked for after the text, so it measures the UTF-8 form, and the explicit
    // length keeps any zero bytes inside the key.
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(scan, 0)));
    PrefValue value;
    switch (sqlite3_column_type(scan, 1)) {
      case SQLITE_INTEGER: value = static_cast<std::int64_t>(sqlite3_column_int64(scan, 1)); break;
      case SQLITE_FLOAT: value = sqlite3_column_double(scan, 1); break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(scan, 1));
        value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(scan, 1)));
        break;
      }
      default: break;  // blob or null: present, but no typed read matches it
    }
    values.insert_or_assign(std::move(key), std::move(value));
  }
  // `rc` still holds the result of the last step, so the scan can be released before that result
  // is judged.
  sqlite3_finalize(scan);
  if (rc != SQLITE_DONE) return fail(rc);

  // The whole file, not only what the scan touched: free pages and indexes too.
  std::string check;
  if ((rc = RunFixed(db_, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc);
  // A sound file gives the single row "ok"; otherwise the first row already names a problem.
  // SQLite reports such findings as ordinary rows, so the return code alone would not reveal them.
  if (check != "ok") {
    error = check;
    return Status::Damaged;
  }
  // Comes last because the write statements need the table to exist. A read-only open skips it, as
  // its connection is closed right after reading.
  if (!readOnly && !Prepare()) return fail(sqlite3_errcode(db_));
  return Status::Ok;
}

bool PrefsStore::Prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  // Stops at the first statement that fails, so the caller can read its error code from the
  // connection. Those already prepared are released by CloseDb.
  return prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) && prep("ROLLBACK", &rollback_) &&
         prep("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &erase_);
}

// Can be called at any point, even twice: finalizing a null statement does nothing and the
// pointers are reset. Statements go before the connection, which sqlite3_close_v2 would otherwise
// keep alive until the last one is finalized.
void PrefsStore::CloseDb() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PrefsStore::Close() {
  CloseDb();
  file_.clear();
  readOnly_ = false;
}

PrefsStore::OpenResult PrefsStore::Open(const std::filesystem::path& file, PrefMap& values) {
  Close();
  values.clear();
  if (file.empty()) return OpenResult::InMemory;

  std::string error;
  Status status = TryOpen(file, false, values, error);
  if (status == Status::Ok) {
    // Must be set before CopyToBackup, which derives its target name from `file_`. That function
    // is called directly, without Backup's check, because TryOpen has just run the same check.
    file_ = file;
    std::string backupError;
    if (!CopyToBackup(backupError))
      spdlog::warn("prefs: could not refresh the last good copy of {} ({})", file.string(), backupError);
    return OpenResult::Opened;
  }
  // Each path below starts without a connection: the file is left alone, opened again in another
  // mode, or moved.
  CloseDb();

  if (status == Status::Busy) {
    // Another copy of the game holds it: never move a live file.
    spdlog::error("prefs: {} is in use ({}); settings stay in memory this run", file.string(), error);
    values.clear();
    return OpenResult::InMemory;
  }
  if (status == Status::Unwritable) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
      spdlog::error("prefs: cannot create {} ({}); settings stay in memory this run", file.string(), error);
      values.clear();
      return OpenResult::InMemory;
    }
    // Intact but not writable now (permissions, a full disk, an I/O error): read it and keep it.
    std::string readError;
    // Refills `values` from the start, as the writable attempt may have failed before reading a
    // row.
    status = TryOpen(file, true, values, readError);
    // The values are in memory now, so the connection is dropped even on success; Commit opens a
    // new one when there is something to save.
    CloseDb();
    if (status == Status::Ok) {
      file_ = file;
      readOnly_ = true;
      spdlog::error("prefs: {} cannot be written ({}); its {} values are read and saving is retried", file.string(),
                    error, values.size());
      return OpenResult::ReadOnly;
    }
    if (status != Status::Damaged) {
      spdlog::error("prefs: cannot use {} ({}; reading it: {}); the file is left as it is and settings stay in memory "
                    "this run",
                    file.string(), error, readError);
      values.clear();
      return OpenResult::InMemory;
    }
    // Only the read attempt found the damage, so its message replaces the one about writing.
    error = readError;
  }
  return Rebuild(file, values, error);
}

PrefsStore::OpenResult PrefsStore::Rebuild(const std::filesystem::path& file, PrefMap& values,
                                           const std::string& damage) {
  // A launch moves a file aside at most once: a second verdict keeps what was read in memory.
  static std::set<std::filesystem::path> movedAside;
  if (movedAside.contains(file)) {
    spdlog::error("prefs: {} is damaged ({}) and was already replaced once this run; settings stay in memory",
                  file.string(), damage);
    // The connection is closed and `file_` is empty, so `values` keeps the rows that were readable
    // but later commits do not touch the file.
    return OpenResult::InMemory;
  }
  std::string moveError;
  const std::filesystem::path aside = MoveAside(file, moveError);
  if (aside.empty()) {
    spdlog::error("prefs: {} is damaged ({}) and cannot be moved aside ({}); settings stay in memory this run",
                  file.string(), damage, moveError);
    return OpenResult::InMemory;
  }
  movedAside.insert(file);
  PrefMap readable;
  // TryOpen clears the map it is given, so the rows saved from the damaged file must be out of
  // `values` before the copy is opened.
  readable.swap(values);  // `values` now fills from the copy

  // Start from the last good copy when it is itself whole, else from nothing.
  const std::filesystem::path backup = BackupName(file);
  std::string base = "nothing";
  std::error_code ec;
  // Works on a duplicate, so the backup itself stays in place whatever happens to the new file. A
  // missing backup just fails here and leads to the fresh store.
  if (std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing, ec)) {
    std::string copyError;
    if (TryOpen(file, false, values, copyError) == Status::Ok) {
      base = fmt::format("the last good copy ({} values)", values.size());
    } else {
      CloseDb();
      spdlog::warn("prefs: the last good copy {} is unusable ({})", backup.string(), copyError);
      // Removed so that the next TryOpen creates an empty file instead of meeting the same bad
      // one.
      std::filesystem::remove(file, ec);
    }
  }
  std::string freshError;
  // A live `db_` means the copy was opened and its values are loaded; only without one is a fresh
  // file made.
  if (!db_ && TryOpen(file, false, values, freshError) != Status::Ok) {
    CloseDb();
    spdlog::error("prefs: {} was damaged ({}), moved to {}; a fresh store cannot be made ({}); settings stay in "
                  "memory this run",
                  file.string(), damage, aside.string(), freshError);
    values = std::move(readable);
    return OpenResult::InMemory;
  }
  // Set before WriteAll, because Commit treats an empty `file_` as memory mode and would report
  // success without storing anything.
  file_ = file;
  // What the damaged file still held is newer than the copy.
  for (auto& [key, value] : readable) values.insert_or_assign(key, std::move(value));
  std::string writeError;
  if (!WriteAll(values, writeError)) {
    spdlog::error("prefs: {} was damaged ({}), moved to {}; started from {}, but its {} readable values could not "
                  "be stored ({})",
                  file.string(), damage, aside.string(), base, readable.size(), writeError);
    return OpenResult::Replaced;
  }
  spdlog::error("prefs: {} was damaged ({}); moved it to {} and started from {} plus its {} readable values",
                file.string(), damage, aside.string(), base, readable.size());
  return OpenResult::Replaced;
}

bool PrefsStore::ReopenWritable(std::string& error) {
  const std::filesystem::path file = file_;
  // TryOpen clears and refills its map, so it gets a throwaway one; the caller's pending values
  // must not be replaced by the older ones on disk.
  PrefMap ignored;  // memory holds the newer values
  if (TryOpen(file, false, ignored, error) == Status::Ok) {
    readOnly_ = false;
    spdlog::info("prefs: {} can be written again", file.string());
    return true;
  }
  // `file_` and `readOnly_` stay as they are, so the next commit tries again.
  CloseDb();
  return false;
}

bool PrefsStore::WriteAll(const PrefMap& values, std::string& error) {
  std::vector<Change> changes;
  changes.reserve(values.size());
  // The changes point into `values`, which has to stay unchanged until Commit returns.
  for (const auto& [key, value] : values) changes.push_back({key, &value});
  return Commit(changes, error);
}

bool PrefsStore::Commit(const std::vector<Change>& changes, std::string& error) {
  if (file_.empty() || changes.empty()) return true;
  // A successful reopen leaves a live connection with prepared statements, which the code below
  // relies on.
  if (readOnly_ && !ReopenWritable(error)) return false;
  // Resets the statement after each use, whatever the result, so it can run again and keeps no
  // pointer to the bound text.
  auto step = [](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  };
  auto fail = [&](int rc) {
    // The message is taken first, since the rollback would overwrite it. SQLite may have rolled
    // back by itself after some errors, and a failed BEGIN starts nothing, so a rollback runs only
    // while a transaction is open.
    error = Describe(db_, rc);
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    return false;
  };

  // BEGIN IMMEDIATE takes the write lock at once, so another writer is noticed here and not
  // halfway through the batch.
  int rc = step(begin_);
  if (rc != SQLITE_DONE) return fail(rc);
  for (const Change& change : changes) {
    sqlite3_stmt* s = change.value ? upsert_ : erase_;
    // SQLITE_STATIC means SQLite does not copy the bytes. That holds because the caller's strings
    // outlive the step that clears the bindings.
    sqlite3_bind_text(s, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
    if (change.value) {
      const PrefValue& v = *change.value;
      if (const auto* i = std::get_if<std::int64_t>(&v))
        sqlite3_bind_int64(s, 2, *i);
      else if (const auto* d = std::get_if<double>(&v))
        sqlite3_bind_double(s, 2, *d);
      else if (const auto* t = std::get_if<std::string>(&v))
        sqlite3_bind_text(s, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      else
        sqlite3_bind_null(s, 2);
    }
    if ((rc = step(s)) != SQLITE_DONE) return fail(rc);
  }
  if ((rc = step(commit_)) != SQLITE_DONE) return fail(rc);
  return true;
}

// Unlike TryOpen, joins all reported rows with "; ". A read-only store holds no connection, so it
// answers "no file" as a memory store does.
std::string PrefsStore::IntegrityCheck() {
  if (!db_) return "no file";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Describe(db_, rc);
  std::string result;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!result.empty()) result += "; ";
    result += text ? text : "";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) result += (result.empty() ? "" : "; ") + Describe(db_, rc);
  return result;
}

bool PrefsStore::Backup(std::string& error) {
  if (!db_) {
    error = "no writable file";
    return false;
  }
  // The check comes before the copy so that a file damaged during play does not replace a good
  // backup. The message is cut to 200 characters because the report can be long.
  if (const std::string check = IntegrityCheck(); check != "ok") {
    error = "the file is not whole: " + check.substr(0, 200);
    return false;
  }
  return CopyToBackup(error);
}

// Builds the copy under a scratch name and renames it only when complete, so after a failure the
// previous backup is still there.
bool PrefsStore::CopyToBackup(std::string& error) {
  const std::filesystem::path target = BackupName(file_);
  const std::filesystem::path scratch = WithSuffix(target, ".tmp");
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  // A journal or WAL left from an interrupted copy could be applied to the new scratch file, so
  // those go too.
  for (const char* suffix : kCompanions) std::filesystem::remove(WithSuffix(scratch, suffix), ec);
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(scratch.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (backup) {
      // -1 copies all pages in a single call; SQLITE_DONE is the success code here and is mapped
      // to SQLITE_OK for the tests below.
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    } else {
      // When the backup cannot start, SQLite leaves the error on the destination connection, so it
      // is read from `copy` and not from `db_`.
      rc = sqlite3_errcode(copy);
    }
  }
  if (rc != SQLITE_OK) error = Describe(copy, rc);
  // Closed before the rename, so no connection still has the file open under its scratch name.
  // This also releases the handle left by a failed open.
  sqlite3_close_v2(copy);
  if (rc == SQLITE_OK) {
    std::filesystem::rename(scratch, target, ec);
    if (!ec) return true;
    error = ec.message();
  }
  std::filesystem::remove(scratch, ec);
  return false;
}

}  // namespace engine
