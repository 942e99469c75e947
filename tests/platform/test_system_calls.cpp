#include "platform/System_Calls.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/Failing_Calls.h"

namespace brolvex {
namespace {

// A folder with the file "a" ("abc", mode 0644), both open, for one call.
struct Seam_Folder {
  QTemporaryDir tmp;
  int dir = -1, file = -1;
  char got[4] = {};
  struct stat st {};
  Seam_Folder() {
    dir = ::open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    file = ::openat(dir, "a", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file >= 0 && ::write(file, "abc", 3) == 3) ::lseek(file, 0, SEEK_SET);
    ::fchmod(file, 0644);
    st.st_size = -1;
  }
  ~Seam_Folder() {
    if (file >= 0) ::close(file);
    if (dir >= 0) ::close(dir);
  }
  bool Has(const char* name) const {
    struct stat s {};
    return ::fstatat(dir, name, &s, AT_SYMLINK_NOFOLLOW) == 0;
  }
  QByteArray Bytes_Of_A() const {
    char b[16] = {};
    const ssize_t n = ::pread(file, b, sizeof b, 0);
    return QByteArray(b, n < 0 ? 0 : int(n));
  }
  mode_t Mode_Of_A() const {
    struct stat s {};
    return ::fstat(file, &s) == 0 ? s.st_mode & 07777 : 0;
  }
  // A descriptor of its own, for the calls that take it.
  int Another() const { return ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
};

bool Is_Closed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

// Every call of the seam through which the file layer reaches the system,
// failed by a test's hook, answers as a failing system call does (-1, or no
// listing, with the hook's error) and has done nothing; a call that takes a
// descriptor away (a close, a listing) takes it away either way. Without a
// hook each call does its work.
TEST(System_Calls, AFailedCallAnswersWithItsErrorAndDoesNothing) {
  using Run = std::function<long(Seam_Folder&, int& taken)>;
  using Done = std::function<bool(const Seam_Folder&)>;
  const struct {
    System_Call call;
    Run run;
    Done done;   // what the call does, seen afterwards; empty: nothing to see
    bool takes = false;   // the descriptor in `taken` is gone afterwards
  } cases[] = {
      {System_Call::Open,
       [](Seam_Folder& f, int&) {
         const int fd = sys::Open(f.dir, "new", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
         if (fd >= 0) ::close(fd);
         return long(fd < 0 ? fd : 0);
       },
       [](const Seam_Folder& f) { return f.Has("new"); }},
      {System_Call::Read, [](Seam_Folder& f, int&) { return long(sys::Read(f.file, f.got, 3)); },
       [](const Seam_Folder& f) { return QByteArray(f.got, 3) == "abc"; }},
      {System_Call::Write, [](Seam_Folder& f, int&) { return long(sys::Write(f.file, "xyz", 3)); },
       [](const Seam_Folder& f) { return f.Bytes_Of_A() == "xyz"; }},
      {System_Call::Sync, [](Seam_Folder& f, int&) { return long(sys::Sync(f.file)); }, {}},
      {System_Call::Look, [](Seam_Folder& f, int&) { return long(sys::Look(f.file, &f.st)); },
       [](const Seam_Folder& f) { return f.st.st_size == 3; }},
      {System_Call::Look, [](Seam_Folder& f, int&) { return long(sys::Look_At(f.dir, "a", &f.st)); },
       [](const Seam_Folder& f) { return f.st.st_size == 3; }},
      {System_Call::Rename, [](Seam_Folder& f, int&) { return long(sys::Rename(f.dir, "a", f.dir, "b")); },
       [](const Seam_Folder& f) { return !f.Has("a") && f.Has("b"); }},
      {System_Call::Link, [](Seam_Folder& f, int&) { return long(sys::Link(f.dir, "a", f.dir, "b")); },
       [](const Seam_Folder& f) { return f.Has("a") && f.Has("b"); }},
      {System_Call::Remove, [](Seam_Folder& f, int&) { return long(sys::Remove(f.dir, "a")); },
       [](const Seam_Folder& f) { return !f.Has("a"); }},
      {System_Call::Make_Folder, [](Seam_Folder& f, int&) { return long(sys::Make_Folder(f.dir, "sub", 0700)); },
       [](const Seam_Folder& f) { return f.Has("sub"); }},
      {System_Call::Change_Mode, [](Seam_Folder& f, int&) { return long(sys::Change_Mode(f.file, 0600)); },
       [](const Seam_Folder& f) { return f.Mode_Of_A() == 0600; }},
      {System_Call::Close,
       [](Seam_Folder& f, int& taken) {
         taken = f.Another();
         return long(sys::Close(taken));
       },
       {}, true},
      {System_Call::List,
       [](Seam_Folder& f, int& taken) {
         taken = f.Another();
         DIR* d = sys::List(taken);
         if (!d) return -1L;
         ::closedir(d);
         return 0L;
       },
       {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Call_Name(c.call));
    {
      Seam_Folder f;
      ASSERT_GE(f.file, 0);
      int taken = -1;
      long r = 0;
      {
        Failing_Calls failing(1, ENOSPC);
        errno = 0;
        r = c.run(f, taken);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_TRUE(failing.Failed());
        EXPECT_EQ(failing.Failed_Call(), c.call);
      }
      EXPECT_EQ(r, -1);
      if (c.done) {
        EXPECT_FALSE(c.done(f));
      }
      if (c.takes) {
        EXPECT_TRUE(Is_Closed(taken));
      }
    }
    {
      Seam_Folder f;
      int taken = -1;
      EXPECT_GE(c.run(f, taken), 0);
      if (c.done) {
        EXPECT_TRUE(c.done(f));
      }
      if (c.takes) {
        EXPECT_TRUE(Is_Closed(taken));
      }
    }
  }
}

}  // namespace brolvex
