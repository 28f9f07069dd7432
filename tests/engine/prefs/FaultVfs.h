#pragma once
// A SQLite VFS over the default one that fails writes or reads on request, so the store meets a
// full disk or a failing device without root or a mount. While it lives it is the default VFS.
#include <sqlite3.h>

namespace prefs_test {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // The code every write (and truncate) returns from now on; SQLITE_OK lets them through.
  // SQLITE_FULL is a full disk, SQLITE_IOERR_WRITE a failing device.
  static void FailWrites(int code);
  // The same for reads (SQLITE_IOERR_READ).
  static void FailReads(int code);
  // Heal: every call goes through again.
  static void Clear();

 private:
  sqlite3_vfs vfs_{};
};

}  // namespace prefs_test
