/*
 * Checks that a FolderLock admits one holder per folder, whether the next attempt comes from the
 * same process or from a forked child, and that a folder that cannot be locked is told apart from
 * one in use.
 */
#include "engine/host/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "support/PrefsScratch.h"

using engine::FolderLock;

namespace {

// What a second copy of the game, a process of its own, finds: 0 held, 1 in use, 2 failed.
int LockInChild(const std::filesystem::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    FolderLock lock(dir);
    // _exit skips the exit handlers and stream flushing inherited from the test runner, which
    // would otherwise run twice.
    _exit(lock.held() ? 0 : lock.inUse() ? 1 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which matches no expected result.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderLock, OneHolderPerFolderAcrossOpensAndProcesses) {
  prefs_test::ScratchDir dir;
  std::optional<FolderLock> first(std::in_place, dir.path());
  ASSERT_TRUE(first->held()) << first->error();
  EXPECT_TRUE(first->error().empty());

  const FolderLock second(dir.path());
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.inUse());
  EXPECT_EQ(LockInChild(dir.path()), 1);

  first.reset();  // the first copy quits
  EXPECT_EQ(LockInChild(dir.path()), 0);
  EXPECT_TRUE(FolderLock(dir.path()).held());
}

TEST(FolderLock, AMissingFolderIsNotInUse) {
  prefs_test::ScratchDir dir;
  const FolderLock lock(dir / "missing");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.inUse());
  EXPECT_FALSE(lock.error().empty());
}

}  // namespace
