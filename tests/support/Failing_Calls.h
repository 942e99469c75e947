// The file layer's calls into the system counted, one of them failed or a
// step done just before it: the n-th call fails with `error` (as a full or
// failing disk answers), and `before` runs ahead of each call (a racer
// putting a link under a name at that very step). Every other call runs for
// real. Set while it lives; the layer calls the system directly again after.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <functional>

#include "platform/System_Calls.h"

namespace brolvex {

// Where a test that repeats a save once per call keeps its folders: a
// memory file system when there is one (its syncs cost nothing), else the
// usual temporary folder. A template for QTemporaryDir.
inline QString Fast_Temporary_Template() {
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
  return base + QStringLiteral("/brolvex-XXXXXX");
}

inline const char* Call_Name(System_Call call) {
  static const char* const names[] = {"open", "read",   "write",       "sync",         "look", "rename",
                                      "link", "remove", "make folder", "change mode", "close", "list"};
  return names[int(call)];
}

class Failing_Calls final : public System_Call_Hook {
 public:
  explicit Failing_Calls(long fail_at = 0, int error = EIO) : fail_at_(fail_at), error_(error) {
    Set_System_Call_Hook(this);
  }
  ~Failing_Calls() override { Set_System_Call_Hook(nullptr); }
  Failing_Calls(const Failing_Calls&) = delete;
  Failing_Calls& operator=(const Failing_Calls&) = delete;

  // Runs before the call numbered `n` (from 1), with the call's folder and name.
  std::function<void(long n, System_Call call, int dir, const char* name)> before;

  long Calls() const { return calls_; }
  // The call failed, when one was.
  bool Failed() const { return failed_; }
  System_Call Failed_Call() const { return failed_call_; }
  // A call was made on a standard descriptor (0 to 2): the layer took one
  // for a descriptor of its own, and would write a file's bytes into the
  // terminal or close it.
  bool Used_A_Standard_Descriptor() const { return standard_; }

  int Before(System_Call call, int dir, const char* name) override {
    const long n = ++calls_;
    if (dir >= 0 && dir <= 2) standard_ = true;
    if (before) before(n, call, dir, name);
    if (n != fail_at_) return 0;
    failed_ = true;
    failed_call_ = call;
    return error_;
  }

 private:
  long fail_at_;
  int error_;
  long calls_ = 0;
  bool failed_ = false;
  bool standard_ = false;
  System_Call failed_call_ = System_Call::Open;
};

}  // namespace brolvex
