#include "engine/host/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& dir) {
  // Each open is its own lock, so a second lock in the same process is refused as well.
  fd_ = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  inUse_ = errno == EWOULDBLOCK;
  error_ = inUse_ ? "held by another process" : std::strerror(errno);
  close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
