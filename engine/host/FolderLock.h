#pragma once
#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a folder for the life of this object (flock on the folder itself), so
// two copies of the game never write over each other's progress. The lock goes with the
// process, however it ends.
class FolderLock {
 public:
  // Tries once, without waiting.
  explicit FolderLock(const std::filesystem::path& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another process (or another lock in this one) holds the folder.
  bool inUse() const { return inUse_; }
  // Why the lock is not held; empty when it is.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool inUse_ = false;
  std::string error_;
};

}  // namespace engine
