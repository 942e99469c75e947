/*
 * Puts one test hook in front of the file system calls. Each wrapper in sys asks Allowed first,
 * then either makes the real call or returns its failure value with the hook's error in errno.
 * Close and List also release the descriptor when refused, so a forced failure leaks none. The
 * hook is shared by the whole process and not owned here, so it must outlive its installation.
 */
#include "platform/System_Calls.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace brolvex {
namespace {

std::atomic<System_Call_Hook*> hook{nullptr};

// True when the hook lets the call run; else errno holds its error.
bool Allowed(System_Call call, int dir = -1, const char* name = "") {
  // Loaded once, so that the null test and the call use the same pointer even if another thread
  // changes the hook in between.
  System_Call_Hook* h = hook.load();
  if (!h) return true;
  const int error = h->Before(call, dir, name);
  if (error == 0) return true;
  // A hook that answers ENOSPC to a Write gives the caller -1 and ENOSPC, just as a full disk
  // would.
  errno = error;
  return false;
}

}  // namespace

void Set_System_Call_Hook(System_Call_Hook* h) { hook = h; }

namespace sys {

int Open(int dir, const char* name, int flags, mode_t mode) {
  if (!Allowed(System_Call::Open, dir, name)) return -1;
  return ::openat(dir, name, flags, mode);
}

ssize_t Read(int fd, void* bytes, size_t size) {
  if (!Allowed(System_Call::Read, fd)) return -1;
  return ::read(fd, bytes, size);
}

ssize_t Write(int fd, const void* bytes, size_t size) {
  if (!Allowed(System_Call::Write, fd)) return -1;
  return ::write(fd, bytes, size);
}

int Sync(int fd) {
  if (!Allowed(System_Call::Sync, fd)) return -1;
  return ::fsync(fd);
}

int Look(int fd, struct stat* st) {
  if (!Allowed(System_Call::Look, fd)) return -1;
  return ::fstat(fd, st);
}

int Look_At(int dir, const char* name, struct stat* st) {
  if (!Allowed(System_Call::Look, dir, name)) return -1;
  return ::fstatat(dir, name, st, AT_SYMLINK_NOFOLLOW);
}

int Rename(int from_dir, const char* from, int to_dir, const char* to) {
  if (!Allowed(System_Call::Rename, from_dir, from)) return -1;
  return ::renameat(from_dir, from, to_dir, to);
}

int Link(int from_dir, const char* from, int to_dir, const char* to) {
  if (!Allowed(System_Call::Link, from_dir, from)) return -1;
  return ::linkat(from_dir, from, to_dir, to, 0);
}

int Remove(int dir, const char* name, int flags) {
  if (!Allowed(System_Call::Remove, dir, name)) return -1;
  // A folder is removed only when flags holds AT_REMOVEDIR.
  return ::unlinkat(dir, name, flags);
}

int Make_Folder(int dir, const char* name, mode_t mode) {
  if (!Allowed(System_Call::Make_Folder, dir, name)) return -1;
  return ::mkdirat(dir, name, mode);
}

int Change_Mode(int fd, mode_t mode) {
  if (!Allowed(System_Call::Change_Mode, fd)) return -1;
  return ::fchmod(fd, mode);
}

int Close(int fd) {
  const bool allowed = Allowed(System_Call::Close, fd);
  // Saved because the real close below may overwrite errno. The descriptor is given up even on -1,
  // so the caller must not close it again.
  const int error = errno;
  const int closed = ::close(fd);
  if (allowed) return closed;
  errno = error;
  return -1;
}

DIR* List(int fd) {
  if (!Allowed(System_Call::List, fd)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  // On success the listing owns fd and closedir releases it; on failure fd is still open and is
  // closed here, so the caller never closes it.
  DIR* d = ::fdopendir(fd);
  if (!d) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return d;
}

}  // namespace sys
}  // namespace brolvex
