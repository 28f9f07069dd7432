/*
 * Drives the static engine::Prefs store against real SQLite files in a scratch folder: restarts,
 * frame-end commits, mixed value types, damaged files, failing devices and read-only modes.
 * Closing and reopening stands in for a restart, so values read afterwards come from the file.
 * RawDb and the file system check the result independently of the store, and LogCapture counts
 * what the player's log would receive. Damage is always done while the store is closed, and each
 * test leaves it closed through TearDown.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <fmt/format.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/LogCapture.h"
#include "support/PrefsScratch.h"
#include "tests/engine/prefs/FaultVfs.h"

using engine::Prefs;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // Prefs is static and outlives the fixture, so it is closed here, before dir_ is destroyed.
  void TearDown() override { Prefs::Close(); }
  std::filesystem::path File() const { return dir_ / Prefs::kFileName; }
  // A failed assertion ends only this helper; the calling test still runs on.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_.path()));
  }
  // Finds damaged stores that were moved aside, by their name prefix; the rest of the name is free
  // to vary.
  std::vector<std::filesystem::path> AsideFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path().filename().string().starts_with("prefs.broken-")) out.push_back(entry.path());
    return out;
  }
  ScratchDir dir_;
};

TEST_F(PrefsTest, RestartKeepsEveryKindOfValueAndDeletes) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", -42);
  Prefs::SetFloat("Sensitivity", 0.75f);
  Prefs::SetString("Level_3_IdData", "1,2,3");
  Prefs::SetString("empty", "");
  Prefs::SetInt("gone", 1);
  // Set and deleted before any commit, whereas "coin" below is deleted after it has reached the
  // file.
  Prefs::DeleteKey("gone");
  Prefs::SetInt("coin", 17);             // the later write wins within a frame
  EXPECT_EQ(Prefs::GetInt("coin"), 17);  // collected writes read back before the commit
  Reopen();
  EXPECT_EQ(Prefs::GetInt("coin"), 17);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sensitivity"), 0.75f);
  EXPECT_EQ(Prefs::GetString("Level_3_IdData"), "1,2,3");
  // An empty string is a stored value, not an absent key.
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("gone", 9), 9);

  Prefs::DeleteKey("coin");
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("coin"));
  EXPECT_EQ(Prefs::FilePath(), File());
  RawDb raw(File());
  // 0.75 is exact in binary, so its text form has no rounding digits.
  EXPECT_EQ(raw.Value("Sensitivity"), "0.75");
  std::string mode;
  sqlite3_exec(
      raw.handle(), "PRAGMA journal_mode",
      [](void* out, int, char** v, char**) {
        *static_cast<std::string*>(out) = v[0];
        // A non-zero return would make sqlite3_exec abort the query.
        return 0;
      },
      &mode, nullptr);
  // WAL mode is recorded in the file itself, so this separate connection sees it too.
  EXPECT_EQ(mode, "wal");
}

TEST_F(PrefsTest, WritesReachTheFileAtFrameEndAndAtQuit) {
  engine::Engine engine;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  // A second connection sees only committed data, which is what tells a pending write from a saved
  // one.
  RawDb other(File());
  Prefs::SetInt("coin", 5);
  Prefs::SetInt("CurLevelID", 2);
  EXPECT_EQ(Prefs::PendingWrites(), 2u);
  EXPECT_EQ(other.Value("coin"), "<absent>");
  engine.Tick(1.0f / 60.0f);
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  EXPECT_EQ(other.Value("coin"), "5");
  EXPECT_EQ(other.Value("CurLevelID"), "2");

  Prefs::SetInt("coin", 6);
  // No tick runs after the last SetInt, so Quit itself has to commit it.
  engine.Quit();
  EXPECT_EQ(other.Value("coin"), "6");
  Prefs::Close();  // leaves the engine's system list before the engine goes
}

TEST_F(PrefsTest, NumbersReadLenientlyAndWrongTypesReadTheDefaultWithOneLinePerKey) {
  {
    // The file is made before Prefs opens it, and the scope closes this connection first.
    RawDb raw(File());
    // The value column has no declared type, so SQLite converts nothing: '12' stays text and 12.0
    // stays a real.
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES('text','abc'),('big',3000000000),('real',2.5),('blob',x'00'),"
             "('nul',NULL),('int',7),('textInt','12'),('realInt',12.0),('textReal','0.25'),('spaced',' 12'),"
             "('huge',1e300),('nan','nan');");
  }
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  struct Case {
    const char* key;
    std::function<std::string()> read;
    std::string expected;
    bool logged;
  };
  // The lambdas keep only the pointer, which is enough because the keys are string literals. The
  // defaults -1 and -1.5 match no stored number, so a default cannot pass for a real read.
  const auto asInt = [](const char* key) { return [key] { return std::to_string(Prefs::GetInt(key, -1)); }; };
  const auto asFloat = [](const char* key) { return [key] { return fmt::format("{}", Prefs::GetFloat(key, -1.5f)); }; };
  // A number is accepted when it fits the asked type exactly enough: 12.0 reads as 12 but 2.5 is
  // no int, 3000000000 exceeds 2147483647, and 1e300 exceeds a float's range of about 3.4e38. Text
  // must be a plain number, so the leading space in ' 12' and the word 'nan' are both refused.
  const std::vector<Case> cases{
      {"text", asInt("text"), "-1", true},
      {"big", asInt("big"), "-1", true},  // beyond an int: the caller clamps through ReadInteger
      {"real", asInt("real"), "-1", true},
      {"blob", asInt("blob"), "-1", true},
      {"spaced", asInt("spaced"), "-1", true},
      {"nan", asFloat("nan"), "-1.5", true},
      {"huge", asFloat("huge"), "-1.5", true},
      {"nul", [] { return Prefs::GetString("nul", "dflt"); }, "dflt", true},
      {"int", asInt("int"), "7", false},
      {"textInt", asInt("textInt"), "12", false},
      {"realInt", asInt("realInt"), "12", false},
      {"int as float", asFloat("int"), "7", false},
      {"textReal", asFloat("textReal"), "0.25", false},
      {"real as float", asFloat("real"), "2.5", false},
  };
  LogCapture log;
  // Running total over all cases: it climbs to 8 through the refused reads and must then stay
  // there while the good ones run.
  std::size_t logged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.read(), c.expected);  // read twice, logged once
    logged += c.logged ? 1 : 0;
    EXPECT_EQ(log.count(), logged) << log.joined();
  }
  // The wider read returns what GetInt refused, and nullopt where there is no number at all.
  EXPECT_EQ(Prefs::ReadInteger("big"), 3000000000);
  EXPECT_EQ(Prefs::ReadInteger("blob"), std::nullopt);
  EXPECT_EQ(Prefs::GetString("text"), "abc");
}

TEST_F(PrefsTest, WritingTheHeldValueCommitsNothing) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", 5);
  Prefs::SetString("name", "x");
  ASSERT_TRUE(Prefs::Flush());
  Prefs::SetInt("coin", 5);
  Prefs::SetString("name", "x");
  // Both values equal what the store already holds, so nothing is queued.
  EXPECT_EQ(Prefs::PendingWrites(), 0u);
  Prefs::SetFloat("coin", 5.0f);  // another type is another value
  Prefs::SetString("name", "y");
  EXPECT_EQ(Prefs::PendingWrites(), 2u);
  // The delete and the new write fall into one commit. If SetString compared "y" with the value
  // held before the delete and skipped it, the delete would win and the key would be lost.
  Prefs::DeleteKey("name");
  Prefs::SetString("name", "y");  // deleted, then written back within the frame
  ASSERT_TRUE(Prefs::Flush());
  Reopen();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("coin"), 5.0f);
  EXPECT_EQ(Prefs::GetString("name"), "y");
}

TEST_F(PrefsTest, KeysAndValuesAreDataNeverSql) {
  // Spliced into a statement, this would end the literal and drop the table; the "coin" check at
  // the end shows the table survived.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", 3);
  Prefs::SetString(hostile, hostile + "\"' \n\x01");
  // The explicit length of 7 keeps the embedded null and what follows it. A key cut at the null
  // would show up as "nul", which must be absent.
  Prefs::SetString(std::string("nul\0key", 7), "v");
  Reopen();
  EXPECT_EQ(Prefs::GetString(hostile), hostile + "\"' \n\x01");
  EXPECT_EQ(Prefs::GetString(std::string("nul\0key", 7)), "v");
  EXPECT_FALSE(Prefs::HasKey("nul"));
  EXPECT_EQ(Prefs::GetInt("coin"), 3);
}

TEST_F(PrefsTest, DamagedFileKeepsWhatIsReadableAndStartsAfresh) {
  // Keys of 8 and values of 46 characters make 162000 bytes before SQLite's overhead, enough to
  // pass the 40 pages asserted below.
  constexpr int kKeys = 3000;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  for (int i = 0; i < kKeys; ++i) Prefs::SetString(fmt::format("key{:05}", i), fmt::format("value-{:0>40}", i));
  Prefs::Close();  // the last connection folds the WAL into the file
  const auto size = std::filesystem::file_size(File());
  ASSERT_GT(size, 40u * 4096u);
  {
    // Scribble over pages in the middle; the header and first pages stay intact.
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    // Past 40 pages, the halfway point lies more than 20 pages in, and the three pages of junk end
    // well before the end of the file.
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string junk(4096 * 3, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  LogCapture log;
  // Damage does not make Open fail: it returns true with a fresh store holding the rescued values,
  // and logs a single line.
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  EXPECT_EQ(log.count(), 1u) << log.joined();
  int readable = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string v = Prefs::GetString(fmt::format("key{:05}", i), "");
    // No stored value is empty, so an empty result marks a lost key.
    if (v.empty()) continue;
    ++readable;
    ASSERT_EQ(v, fmt::format("value-{:0>40}", i));  // a value is either right or the default
  }
  // Some keys must be missing; otherwise the junk hit no rows and the test would prove nothing.
  EXPECT_LT(readable, kKeys);
  EXPECT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(Prefs::IntegrityCheck(), "ok");
  Prefs::SetInt("after", 1);
  // The fresh store has to be a sound file of its own: it keeps the new value and reopens without
  // another log line.
  Reopen();
  EXPECT_EQ(Prefs::GetInt("after"), 1);
  EXPECT_EQ(log.count(), 1u) << log.joined();
}

TEST_F(PrefsTest, OnlyAFileSqliteCallsCorruptIsMovedAside) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    // Also the expected result of Open: a file moved aside makes room for a new store, while one
    // left in place blocks it.
    bool moved;
    std::function<bool(const std::filesystem::path&)> kept;  // checks the file where it ends up
  };
  // The 5000 letters lack SQLite's header, so SQLite reports that it is no database. A folder
  // merely cannot be opened, which says nothing about damage, so it must stay.
  const std::vector<Case> cases{
      {"not a database", [](const std::filesystem::path& f) { std::ofstream(f) << std::string(5000, 'x'); }, true,
       [](const std::filesystem::path& f) { return std::filesystem::file_size(f) == 5000; }},
      {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, false,
       [](const std::filesystem::path& f) { return std::filesystem::is_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is closed before its file is replaced, and leftovers are cleared so that the
    // counts below belong to this case alone. remove_all is needed because one case plants a
    // folder.
    Prefs::Close();
    for (const auto& p : AsideFiles()) std::filesystem::remove_all(p);
    std::filesystem::remove_all(File());
    c.plant(File());
    LogCapture log;
    EXPECT_EQ(Prefs::Open(dir_.path()), c.moved);
    EXPECT_EQ(log.count(), 1u) << log.joined();
    ASSERT_EQ(AsideFiles().size(), c.moved ? 1u : 0u);
    // Checks the contents where the file ended up, so a move that lost or rewrote them fails.
    EXPECT_TRUE(c.kept(c.moved ? AsideFiles().front() : File()));
  }
}

TEST_F(PrefsTest, FailingDeviceLeavesTheStoreWholeAndWritesWaitInMemory) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", 8);
  Prefs::Close();
  struct Case {
    const char* name;
    int writeFault;
    int readFault;
    bool opens;  // a store that cannot even be read stays in memory, its file untouched
  };
  const Case cases[] = {
      {"full disk", SQLITE_FULL, SQLITE_OK, true},
      {"write error", SQLITE_IOERR_WRITE, SQLITE_OK, true},
      {"read error", SQLITE_OK, SQLITE_IOERR_READ, false},
  };
  // Installed while the store is closed, so the next Open goes through it. Each round ends with
  // Close, so no connection is left when vfs is destroyed at the end of the test.
  prefs_test::FaultVfs vfs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vfs.FailWrites(c.writeFault);
    vfs.FailReads(c.readFault);
    LogCapture log;
    EXPECT_EQ(Prefs::Open(dir_.path()), c.opens);
    // A write fault leaves reads working, so the saved 8 appears; a read fault leaves only the
    // default.
    EXPECT_EQ(Prefs::GetInt("coin", -1), c.opens ? 8 : -1);
    Prefs::SetInt("gems", 3);
    // A store held only in memory is not asked to flush here, because its Flush has no device to
    // fail on.
    if (c.opens) {
      EXPECT_FALSE(Prefs::Flush()) << "nothing reaches a failing device";
    }
    EXPECT_EQ(Prefs::GetInt("gems"), 3);
    EXPECT_TRUE(AsideFiles().empty()) << log.joined();
    vfs.Clear();
    if (c.opens) {
      EXPECT_TRUE(Prefs::Flush()) << "space is back: the kept writes commit";
      EXPECT_EQ(RawDb(File()).Value("gems"), "3");
    }
    Prefs::Close();
    // Opened again on a healthy device, the file still holds the old value, so the fault did it no
    // harm.
    ASSERT_TRUE(Prefs::Open(dir_.path()));
    EXPECT_EQ(Prefs::GetInt("coin"), 8);
    // Without this the next case would find 3 already stored, SetInt would queue nothing, and the
    // Flush expected to fail would have nothing to write.
    Prefs::DeleteKey("gems");
    Prefs::Close();
  }
}

// Runs `body` as a user whom file modes bind (root ignores them): in a child process, as nobody
// when this runs as root. Returns what the child reported, empty when it passed.
std::string AsUnprivileged(const std::filesystem::path& dir, const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string problem;
    if (geteuid() == 0) {
      // The iterator does not visit dir itself, so the folder is handed over separately below.
      // SQLite needs to create its companion files in it.
      for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (chown(entry.path().c_str(), 65534, 65534) != 0) problem = "chown failed";
      // The order matters: after setuid the process may no longer change owners or its group.
      if (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0) problem = "no nobody";
    }
    if (problem.empty()) problem = body();
    if (write(pipeFds[1], problem.data(), problem.size()) < 0) _exit(2);
    // Leaves without running exit handlers, destructors or the rest of the test suite in the
    // child.
    _exit(0);
  }
  // The parent's copy of the write end must be closed, or read would never report the end of the
  // data.
  close(pipeFds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that crashed may have written nothing, which would look like a pass without this
  // suffix.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
  return report;
}

TEST_F(PrefsTest, ReadOnlyFileIsReadAndSavedOnceItCanBeWritten) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", 8);
  // Closed before the fork, as an SQLite connection must not be carried into a child process.
  Prefs::Close();
  const std::filesystem::path file = File();
  const std::filesystem::path dir = dir_.path();
  // Failed expectations in the child would not reach the parent's results, so each check returns a
  // message instead.
  const std::string report = AsUnprivileged(dir, [&]() -> std::string {
    spdlog::set_level(spdlog::level::off);
    // Set inside the child, after the files have changed owner, so that the owner's bits are the
    // ones that bind it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    if (!Prefs::Open(dir)) return "the read-only store did not open";
    if (Prefs::IsWritable()) return "a read-only file counted as writable";
    if (Prefs::GetInt("coin") != 8) return "the stored coins were not read";
    Prefs::SetInt("coin", 9);
    if (Prefs::Flush()) return "a write reached a read-only file";
    // Opening again drops the unsaved 9 and shows the file's 8, so the 9 is set once more below.
    if (Prefs::Open(dir); Prefs::GetInt("coin") != 8) return "a second open lost the file";
    Prefs::SetInt("coin", 9);
    // The player mends the modes of the store's files (SQLite made its companions like the file).
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    // The same open store must recover by itself; nothing reopens it between the change of modes
    // and this Flush.
    if (!Prefs::Flush() || !Prefs::IsWritable()) return "saving did not resume once the file was writable";
    Prefs::Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("prefs.broken-")) return "the file was moved aside";
    return {};
  });
  EXPECT_EQ(report, "");
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  EXPECT_EQ(Prefs::GetInt("coin"), 9);
}

TEST_F(PrefsTest, DamagedStoreStartsFromTheLastGoodCopyAndIsMovedAsideOncePerRun) {
  constexpr int kKeys = 1500;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  for (int i = 0; i < kKeys; ++i) Prefs::SetString(fmt::format("key{:05}", i), fmt::format("value-{:0>40}", i));
  Prefs::SetInt("coin", 12);
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(dir_.path()));  // found whole: this launch keeps a copy
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.backup.db"));
  Prefs::SetInt("coin", 13);  // newer than the copy
  Prefs::Close();
  // Cut the file short, as a device that lost its tail would.
  const auto size = std::filesystem::file_size(File());
  // The start of the file survives and the last third is gone, so pages the database refers to are
  // missing.
  std::filesystem::resize_file(File(), size * 2 / 3);

  LogCapture log;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  EXPECT_TRUE(log.Contains("last good copy")) << log.joined();
  EXPECT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(Prefs::IntegrityCheck(), "ok");
  int kept = 0;
  for (int i = 0; i < kKeys; ++i)
    kept += Prefs::GetString(fmt::format("key{:05}", i)) == fmt::format("value-{:0>40}", i);
  EXPECT_EQ(kept, kKeys) << "every value of the copy is back";
  const int coin = Prefs::GetInt("coin");
  // The copy holds 12 and the damaged file was given 13; either is accepted, but not a default or
  // a mangled number.
  EXPECT_TRUE(coin == 12 || coin == 13) << coin;

  // Damaged again in the same run: left where it is, the values stay in memory.
  Prefs::Close();
  {
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    const std::string junk(4096 * 4, '\xA5');
    // Leaves the first 4096 bytes alone, so the file still starts with a valid SQLite header, and
    // ruins the 16384 bytes after them.
    f.seekp(4096);
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // This time Open reports failure, and the count of files set aside stays at one.
  EXPECT_FALSE(Prefs::Open(dir_.path()));
  EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(PrefsTest, FailedCommitKeepsTheWritesAndRetries) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  RawDb other(File());
  // Breaks the store from a second connection, so the failure comes from the statements and not
  // from the device.
  other.Exec("DROP TABLE prefs");  // every statement of the store now fails
  Prefs::SetInt("coin", 5);
  LogCapture log;
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_EQ(log.count(), 1u) << "one line per failing stretch, not per frame";
  // The failed commits neither dropped the write nor queued it twice.
  EXPECT_EQ(Prefs::PendingWrites(), 1u);
  EXPECT_EQ(Prefs::GetInt("coin"), 5);
  other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(other.Value("coin"), "5");
}

TEST_F(PrefsTest, NoUsableFolderKeepsValuesInMemoryForTheRun) {
  // A path that runs through a regular file cannot be created even by root, so this works whoever
  // runs the test.
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(dir_ / "blocker" / "kelvora"));
  EXPECT_EQ(log.count(), 1u) << log.joined();
  EXPECT_FALSE(Prefs::IsOpen());
  Prefs::SetInt("coin", 4);
  // Without a file there is nothing to commit to, and that counts as success, so no further line
  // is logged.
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(Prefs::GetInt("coin"), 4);
  EXPECT_EQ(log.count(), 1u);
}

}  // namespace
