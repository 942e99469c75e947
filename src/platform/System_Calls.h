// The calls through which the file layer reaches the system: every open,
// read, write, sync, look, rename, link, removal and folder it makes goes
// through one of these, so that a test can fail any one of them (the n-th
// call of a save, say) and see that the save fails in words and keeps the
// old files, while every other call runs for real.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace brolvex {

enum class System_Call { Open, Read, Write, Sync, Look, Rename, Link, Remove, Make_Folder, Change_Mode, Close, List };

// Asked before every call (tests set one): 0 lets the call run; an errno
// value fails it with that error. `dir` and `name` are the call's folder
// descriptor and name where it has them (-1 and "" otherwise; a rename or a
// link gives its source).
class System_Call_Hook {
 public:
  virtual ~System_Call_Hook() = default;
  virtual int Before(System_Call call, int dir, const char* name) = 0;
};
// nullptr: every call runs.
void Set_System_Call_Hook(System_Call_Hook* hook);

// The calls, as the system's own (-1 and errno on failure). Open takes a
// path relative to `dir` (AT_FDCWD for the working folder or a full path).
// A failed Close still closes the descriptor, as the system's does.
namespace sys {
int Open(int dir, const char* name, int flags, mode_t mode = 0);
ssize_t Read(int fd, void* bytes, size_t size);
ssize_t Write(int fd, const void* bytes, size_t size);
int Sync(int fd);
int Look(int fd, struct stat* st);
int Look_At(int dir, const char* name, struct stat* st);   // never follows a link
int Rename(int from_dir, const char* from, int to_dir, const char* to);
int Link(int from_dir, const char* from, int to_dir, const char* to);  // never follows a link
int Remove(int dir, const char* name, int flags = 0);
int Make_Folder(int dir, const char* name, mode_t mode);
int Change_Mode(int fd, mode_t mode);
int Close(int fd);
// The listing of an open folder; the descriptor is taken (closed with the listing).
DIR* List(int fd);
}  // namespace sys

}  // namespace brolvex
