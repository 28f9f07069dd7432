#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include <date/date.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Runs one fixed statement (no outside text ever reaches SQL) and returns its first text cell.
int RunFixed(sqlite3* db, const char* sql, std::string* firstCell = nullptr) {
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

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string Describe(sqlite3* db, int rc) {
  return db ? fmt::format("{} ({})", sqlite3_errmsg(db), sqlite3_errstr(rc)) : sqlite3_errstr(rc);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

std::filesystem::path PrefsStore::AsideName(const std::filesystem::path& file) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string stamp = date::format("%Y%m%d-%H%M%S", now);
  const std::string stem = file.stem().string();
  const std::string ext = file.extension().string();
  std::filesystem::path candidate = file.parent_path() / (stem + ".broken-" + stamp + ext);
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n)
    candidate = file.parent_path() / fmt::format("{}.broken-{}-{}{}", stem, stamp, n, ext);
  return candidate;
}

std::filesystem::path PrefsStore::MoveAside(const std::filesystem::path& file, std::string& error) {
  std::filesystem::path aside = AsideName(file);
  std::error_code ec;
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

PrefsStore::Status PrefsStore::TryOpen(const std::filesystem::path& file, PrefMap& values, std::string& error) {
  values.clear();
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    error = Describe(db_, code);
    return IsBusy(code) ? Status::Busy : Status::Unopenable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 500);

  std::string mode;
  if ((rc = RunFixed(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
  // NORMAL in WAL mode: a commit survives the process dying at any moment; only a power cut
  // may lose the newest commits, and the file stays consistent either way.
  if ((rc = RunFixed(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  if ((rc = RunFixed(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) !=
      SQLITE_OK)
    return fail(rc);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    return Status::Unopenable;
  }

  // Read everything; a damaged page stops the scan, and what came before it is kept.
  sqlite3_stmt* scan = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &scan, nullptr)) != SQLITE_OK)
    return fail(rc);
  while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
    if (!keyText) continue;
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
  sqlite3_finalize(scan);
  if (rc != SQLITE_DONE) {
    error = Describe(db_, rc);
    return IsBusy(rc) ? Status::Busy : Status::Damaged;
  }

  std::string check;
  if ((rc = RunFixed(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) {
    error = Describe(db_, rc);
    return IsBusy(rc) ? Status::Busy : Status::Damaged;
  }
  if (check != "ok") {
    error = check;
    return Status::Damaged;
  }
  if (!Prepare()) {
    error = sqlite3_errmsg(db_);
    return Status::Unopenable;
  }
  return Status::Ok;
}

bool PrefsStore::Prepare() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("BEGIN IMMEDIATE", &begin_) && prep("COMMIT", &commit_) && prep("ROLLBACK", &rollback_) &&
         prep("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              &upsert_) &&
         prep("DELETE FROM prefs WHERE key = ?1", &erase_);
}

void PrefsStore::Finalize() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

void PrefsStore::Close() {
  Finalize();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  file_.clear();
}

PrefsStore::OpenResult PrefsStore::Open(const std::filesystem::path& file, PrefMap& values) {
  Close();
  values.clear();
  if (file.empty()) return OpenResult::InMemory;

  std::string error;
  const Status status = TryOpen(file, values, error);
  if (status == Status::Ok) {
    file_ = file;
    return OpenResult::Opened;
  }
  Close();

  if (status == Status::Busy) {
    // Another copy of the game holds it: never move a live file.
    spdlog::error("prefs: {} is in use ({}); settings stay in memory this run", file.string(), error);
    return OpenResult::InMemory;
  }

  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    spdlog::error("prefs: cannot create {} ({}); settings stay in memory this run", file.string(), error);
    return OpenResult::InMemory;
  }
  std::string moveError;
  const std::filesystem::path aside = MoveAside(file, moveError);
  if (aside.empty()) {
    spdlog::error("prefs: {} is unusable ({}) and cannot be moved aside ({}); settings stay in memory this run",
                  file.string(), error, moveError);
    return OpenResult::InMemory;
  }

  PrefMap fresh;
  std::string freshError;
  if (TryOpen(file, fresh, freshError) != Status::Ok) {
    Close();
    spdlog::error("prefs: {} was unusable ({}), moved to {}; a fresh store cannot be made ({}); settings stay in "
                  "memory this run",
                  file.string(), error, aside.string(), freshError);
    return OpenResult::InMemory;
  }
  file_ = file;
  std::string writeError;
  if (!values.empty() && !WriteAll(values, writeError)) {
    spdlog::error("prefs: {} was unusable ({}), moved to {}; started a fresh store, but the {} readable values "
                  "could not be copied ({})",
                  file.string(), error, aside.string(), values.size(), writeError);
    return OpenResult::Replaced;
  }
  spdlog::error("prefs: {} was unusable ({}); moved it to {} and started a fresh store with its {} readable values",
                file.string(), error, aside.string(), values.size());
  return OpenResult::Replaced;
}

bool PrefsStore::WriteAll(const PrefMap& values, std::string& error) {
  std::vector<Change> changes;
  changes.reserve(values.size());
  for (const auto& [key, value] : values) changes.push_back({key, &value});
  return Commit(changes, error);
}

bool PrefsStore::Commit(const std::vector<Change>& changes, std::string& error) {
  if (!db_ || changes.empty()) return true;
  auto step = [](sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
  };
  auto fail = [&](int rc) {
    error = Describe(db_, rc);
    if (!sqlite3_get_autocommit(db_)) step(rollback_);
    return false;
  };

  int rc = step(begin_);
  if (rc != SQLITE_DONE) return fail(rc);
  for (const Change& change : changes) {
    sqlite3_stmt* s = change.value ? upsert_ : erase_;
    sqlite3_bind_text(s, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
    if (change.value) {
      const PrefValue& v = *change.value;
      if (const auto* i = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(s, 2, *i);
      else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, 2, *d);
      else if (const auto* t = std::get_if<std::string>(&v))
        sqlite3_bind_text(s, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
      else sqlite3_bind_null(s, 2);
    }
    if ((rc = step(s)) != SQLITE_DONE) return fail(rc);
  }
  if ((rc = step(commit_)) != SQLITE_DONE) return fail(rc);
  return true;
}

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

}  // namespace engine
