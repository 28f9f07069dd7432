/*
 * Forwards SQLite's file and VFS calls to the VFS that was the default before, checking one shared
 * fault code before reads and another before writes and truncates. Open wraps each real file in a
 * File that carries kMethods, so later calls on that handle land here first and then go on to the
 * inner file. A connection picks its VFS when it opens, so a FaultVfs must exist before the
 * connection it is to disturb and must outlive it.
 */
#include "tests/engine/prefs/FaultVfs.h"

#include <atomic>
#include <cstring>

namespace prefs_test {
namespace {

// Shared by all files opened through this VFS, so a new code takes effect at the next call on
// handles that are already open.
std::atomic<int> writeFault{SQLITE_OK};
std::atomic<int> readFault{SQLITE_OK};
// Set by the constructor before any forwarding can happen; the VFS belongs to SQLite and is not
// freed here.
sqlite3_vfs* real = nullptr;

// Our file: the real VFS's file lives right after it.
struct File {
  // Must stay the first member: SQLite holds only a sqlite3_file pointer, and the casts to File
  // rely on both having the same address.
  sqlite3_file base;
  // Points into the same allocation as this File, so it needs no release of its own.
  sqlite3_file* inner;
};
sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  // Returns before the real file is touched, so buf is left unfilled.
  if (const int code = readFault.load(); code != SQLITE_OK) return code;
  return Inner(f)->pMethods->xRead(Inner(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (const int code = writeFault.load(); code != SQLITE_OK) return code;
  return Inner(f)->pMethods->xWrite(Inner(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Shares the write code, as truncating also changes the file.
  if (const int code = writeFault.load(); code != SQLITE_OK) return code;
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
// Not subject to the write code: under a fault it is the write itself that fails, not the sync.
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
// A null pointer with SQLITE_OK means "not mapped" rather than an error, and SQLite falls back to
// xRead. Forwarding the call could hand out mapped pages that bypass readFault.
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  *out = nullptr;  // no memory mapping: every read goes through Read
  (void)f, (void)off, (void)n;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are positional and must keep SQLite's order. Version 3 is what makes SQLite look at
// Fetch and Unfetch; version 2 ends with the shared memory calls.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite allocates szOsFile bytes for f, which the constructor sizes for a File plus the real
  // VFS's own structure.
  file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
  file->base.pMethods = nullptr;
  const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the inner
  // file's state keeps Close from running on an inner file without methods, and from being skipped
  // when one needs closing.
  if (file->inner->pMethods) file->base.pMethods = &kMethods;
  return rc;
}
// Calls by path ignore the fault codes. They pass real instead of the VFS they were given, since
// the real functions expect their own structure.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

FaultVfs::FaultVfs() {
  // Must come before registering, or the lookup could return this VFS and each call would forward
  // to itself.
  real = sqlite3_vfs_find(nullptr);
  // Version 2 adds xCurrentTimeInt64, the last call filled in below.
  vfs_.iVersion = 2;
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs_.mxPathname = real->mxPathname;
  vfs_.zName = "kelvora-fault";
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // The codes are static, so a fault set earlier would otherwise carry over.
  Clear();
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  Clear();
  // Unregistered before vfs_ goes away, as SQLite keeps a pointer to it; the real VFS is then made
  // the default again.
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real, 1);
}

void FaultVfs::FailWrites(int code) { writeFault = code; }
void FaultVfs::FailReads(int code) { readFault = code; }
void FaultVfs::Clear() {
  writeFault = SQLITE_OK;
  readFault = SQLITE_OK;
}

}  // namespace prefs_test
