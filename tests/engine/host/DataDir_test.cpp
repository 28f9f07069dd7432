/*
 * Checks how the data folder is chosen from the environment, an explicit setting and the app name.
 * Environment and DataDir settings are shared by the whole process, so each test puts back what it
 * changes.
 */
#include "engine/host/DataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "support/PrefsScratch.h"

using engine::DataDir;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  // Keeps the name pointer without copying, so it must outlive the object. The old value is copied
  // before setenv can invalidate it.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable was unset, which differs from set but empty.
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeAndIgnoresARelativeOne) {
  prefs_test::ScratchDir scratch;
  EnvVar home("HOME", scratch.path().c_str());
  {
    EnvVar xdg("XDG_DATA_HOME", (scratch.path() / "xdg").c_str());
    EXPECT_EQ(DataDir::DefaultDataDir("someapp"), scratch.path() / "xdg" / "someapp");
  }
  // Relative, empty and unset all fall back to HOME.
  for (const char* value : {"relative/dir", "", static_cast<const char*>(nullptr)}) {
    EnvVar xdg("XDG_DATA_HOME", value);
    EXPECT_EQ(DataDir::DefaultDataDir("someapp"), scratch.path() / ".local" / "share" / "someapp")
        << (value ? value : "unset");
  }
}

TEST(DataDir, GivenFolderIsCreatedOnGet) {
  prefs_test::ScratchDir scratch;
  const auto wanted = scratch.path() / "a" / "b";
  DataDir::SetDataDir(wanted);
  EXPECT_EQ(DataDir::GetDataDir(), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
  // An empty path drops the explicit folder, so the environment decides again.
  DataDir::SetDataDir({});
  DataDir::SetAppName("someapp");
  EnvVar xdg("XDG_DATA_HOME", scratch.path().c_str());
  EXPECT_EQ(DataDir::GetDataDir(), scratch.path() / "someapp");
  EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "someapp"));
  DataDir::SetAppName({});
}

}  // namespace
