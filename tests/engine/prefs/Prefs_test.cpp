#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <fmt/format.h>

#include "support/LogCapture.h"
#include "support/PrefsScratch.h"

using engine::Prefs;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { Prefs::Close(); }
  std::filesystem::path File() const { return dir_ / Prefs::kFileName; }
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_.path()));
  }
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
  Prefs::DeleteKey("gone");
  Prefs::SetInt("coin", 17);  // the later write wins within a frame
  EXPECT_EQ(Prefs::GetInt("coin"), 17);  // collected writes read back before the commit
  Reopen();
  EXPECT_EQ(Prefs::GetInt("coin"), 17);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sensitivity"), 0.75f);
  EXPECT_EQ(Prefs::GetString("Level_3_IdData"), "1,2,3");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("gone", 9), 9);

  Prefs::DeleteKey("coin");
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("coin"));
  EXPECT_EQ(Prefs::FilePath(), File());
  RawDb raw(File());
  EXPECT_EQ(raw.Value("Sensitivity"), "0.75");
  std::string mode;
  sqlite3_exec(raw.handle(), "PRAGMA journal_mode", [](void* out, int, char** v, char**) {
    *static_cast<std::string*>(out) = v[0];
    return 0;
  }, &mode, nullptr);
  EXPECT_EQ(mode, "wal");
}

TEST_F(PrefsTest, WritesReachTheFileAtFrameEndAndAtQuit) {
  engine::Engine engine;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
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
  engine.Quit();
  EXPECT_EQ(other.Value("coin"), "6");
  Prefs::Close();  // leaves the engine's system list before the engine goes
}

TEST_F(PrefsTest, WrongTypeReadsTheDefaultWithOneLinePerKey) {
  {
    RawDb raw(File());
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
             "INSERT INTO prefs VALUES('text','abc'),('big',3000000000),('real',2.5),('blob',x'00'),"
             "('nul',NULL),('int',7);");
  }
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  struct Case {
    const char* key;
    std::function<std::string()> read;
    std::string expected;
  };
  const std::vector<Case> wrong{
      {"text", [] { return std::to_string(Prefs::GetInt("text", -1)); }, "-1"},
      {"big", [] { return std::to_string(Prefs::GetInt("big", -1)); }, "-1"},
      {"real", [] { return std::to_string(Prefs::GetInt("real", -1)); }, "-1"},
      {"blob", [] { return std::to_string(Prefs::GetInt("blob", -1)); }, "-1"},
      {"int", [] { return fmt::format("{}", Prefs::GetFloat("int", -1.5f)); }, "-1.5"},
      {"nul", [] { return Prefs::GetString("nul", "dflt"); }, "dflt"},
  };
  LogCapture log;
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(Prefs::HasKey(c.key));
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.read(), c.expected);  // read twice, logged once
  }
  EXPECT_EQ(log.count(), wrong.size()) << log.joined();
  EXPECT_EQ(Prefs::GetInt("int"), 7);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("real"), 2.5f);
  EXPECT_EQ(Prefs::GetString("text"), "abc");
  EXPECT_EQ(log.count(), wrong.size());
}

TEST_F(PrefsTest, KeysAndValuesAreDataNeverSql) {
  const std::string hostile = "x'); DROP TABLE prefs; --";
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  Prefs::SetInt("coin", 3);
  Prefs::SetString(hostile, hostile + "\"' \n\x01");
  Prefs::SetString(std::string("nul\0key", 7), "v");
  Reopen();
  EXPECT_EQ(Prefs::GetString(hostile), hostile + "\"' \n\x01");
  EXPECT_EQ(Prefs::GetString(std::string("nul\0key", 7)), "v");
  EXPECT_FALSE(Prefs::HasKey("nul"));
  EXPECT_EQ(Prefs::GetInt("coin"), 3);
}

TEST_F(PrefsTest, DamagedFileKeepsWhatIsReadableAndStartsAfresh) {
  constexpr int kKeys = 3000;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  for (int i = 0; i < kKeys; ++i) Prefs::SetString(fmt::format("key{:05}", i), fmt::format("value-{:0>40}", i));
  Prefs::Close();  // the last connection folds the WAL into the file
  const auto size = std::filesystem::file_size(File());
  ASSERT_GT(size, 40u * 4096u);
  {
    // Scribble over pages in the middle; the header and first pages stay intact.
    std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    const std::string junk(4096 * 3, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  LogCapture log;
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  EXPECT_EQ(log.count(), 1u) << log.joined();
  int readable = 0;
  for (int i = 0; i < kKeys; ++i) {
    const std::string v = Prefs::GetString(fmt::format("key{:05}", i), "");
    if (v.empty()) continue;
    ++readable;
    ASSERT_EQ(v, fmt::format("value-{:0>40}", i));  // a value is either right or the default
  }
  EXPECT_LT(readable, kKeys);
  EXPECT_EQ(AsideFiles().size(), 1u);
  EXPECT_EQ(Prefs::IntegrityCheck(), "ok");
  Prefs::SetInt("after", 1);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("after"), 1);
  EXPECT_EQ(log.count(), 1u) << log.joined();
}

TEST_F(PrefsTest, UnopenableFileIsMovedAsideAndKept) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> plant;
    std::function<bool(const std::filesystem::path&)> kept;
  };
  const std::vector<Case> cases{
      {"not a database", [](const std::filesystem::path& f) { std::ofstream(f) << std::string(5000, 'x'); },
       [](const std::filesystem::path& f) { return std::filesystem::file_size(f) == 5000; }},
      {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       [](const std::filesystem::path& f) { return std::filesystem::is_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::Close();
    for (const auto& p : AsideFiles()) std::filesystem::remove_all(p);
    std::filesystem::remove_all(File());
    c.plant(File());
    LogCapture log;
    EXPECT_TRUE(Prefs::Open(dir_.path()));
    EXPECT_EQ(log.count(), 1u) << log.joined();
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_TRUE(c.kept(AsideFiles().front()));
    EXPECT_EQ(Prefs::IntegrityCheck(), "ok");
    Prefs::SetInt("coin", 8);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coin"), 8);
  }
}

TEST_F(PrefsTest, FailedCommitKeepsTheWritesAndRetries) {
  ASSERT_TRUE(Prefs::Open(dir_.path()));
  RawDb other(File());
  other.Exec("DROP TABLE prefs");  // every statement of the store now fails
  Prefs::SetInt("coin", 5);
  LogCapture log;
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_EQ(log.count(), 1u) << "one line per failing stretch, not per frame";
  EXPECT_EQ(Prefs::PendingWrites(), 1u);
  EXPECT_EQ(Prefs::GetInt("coin"), 5);
  other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(other.Value("coin"), "5");
}

TEST_F(PrefsTest, NoUsableFolderKeepsValuesInMemoryForTheRun) {
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  LogCapture log;
  EXPECT_FALSE(Prefs::Open(dir_ / "blocker" / "kelvora"));
  EXPECT_EQ(log.count(), 1u) << log.joined();
  EXPECT_FALSE(Prefs::IsOpen());
  Prefs::SetInt("coin", 4);
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(Prefs::GetInt("coin"), 4);
  EXPECT_EQ(log.count(), 1u);
}

}  // namespace
