// The three ways a disk refuses an export, for the tables of every writer:
// full (each write and sync fails with ENOSPC), read-only (every call that
// would change the disk fails with EROFS, as on a read-only mount or in a
// folder without write permission, which root would pass otherwise), and a
// link in the way (a real link standing where the file goes, to a file
// outside that must stay as it was). The first two go through the file
// layer's system calls; the link is made on disk. Undone when it goes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/FileSave.h"
#include "platform/System_Calls.h"

namespace brolvex {

enum class Disk_Fault { Full, Read_Only, Link };

inline const char* Disk_Fault_Name(Disk_Fault f) {
  return f == Disk_Fault::Full ? "full" : f == Disk_Fault::Read_Only ? "read-only" : "a link in the way";
}

inline constexpr Disk_Fault AllDiskFaults[] = {Disk_Fault::Full, Disk_Fault::Read_Only, Disk_Fault::Link};

class Failing_Disk final : public System_Call_Hook {
 public:
  // `path`: the file the export writes. For a link, whatever stands there
  // is replaced by the link (its old bytes go to the file outside).
  Failing_Disk(Disk_Fault fault, const QString& path) : fault_(fault), path_(path) {
    if (fault_ == Disk_Fault::Link) {
      QFile old(path_);
      const QByteArray bytes = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray("outside");
      old.close();
      QFile out(Outside());
      if (out.open(QIODevice::WriteOnly)) out.write(bytes);
      out.close();
      outside_before_ = bytes;
      QFile::remove(path_);
      linked_ = ::symlink(QFile::encodeName(Outside()).constData(), QFile::encodeName(path_).constData()) == 0;
    }
  }
  ~Failing_Disk() override { Stop(); }
  Failing_Disk(const Failing_Disk&) = delete;
  Failing_Disk& operator=(const Failing_Disk&) = delete;

  // The failing begins (for the calls of the export itself, after its
  // dialogs have run).
  void Start() {
    if (fault_ != Disk_Fault::Link) Set_System_Call_Hook(this);
  }
  void Stop() { Set_System_Call_Hook(nullptr); }

  bool Linked() const { return fault_ != Disk_Fault::Link || linked_; }
  // For a link: it still stands and the file outside holds what it held.
  bool Link_Untouched() const {
    if (fault_ != Disk_Fault::Link) return true;
    QFile out(Outside());
    return QFileInfo(path_).isSymLink() && out.open(QIODevice::ReadOnly) && out.readAll() == outside_before_;
  }
  // What stands at the path now, read without following a link.
  QByteArray Bytes_There() const {
    if (QFileInfo(path_).isSymLink()) return outside_before_;
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  int Before(System_Call call, int, const char* name) override {
    switch (fault_) {
      case Disk_Fault::Full:
        return call == System_Call::Write || call == System_Call::Sync ? ENOSPC : 0;
      case Disk_Fault::Read_Only:
        if (call == System_Call::Open)
          return name && (std::strstr(name, TemporaryFileMark) || std::strstr(name, StagedFileSuffix)) ? EROFS : 0;
        return call == System_Call::Write || call == System_Call::Rename || call == System_Call::Link ||
                       call == System_Call::Remove || call == System_Call::Make_Folder ||
                       call == System_Call::Change_Mode
                   ? EROFS
                   : 0;
      case Disk_Fault::Link:
        return 0;
    }
    return 0;
  }

 private:
  QString Outside() const { return outside_dir_.filePath(QStringLiteral("outside")); }
  Disk_Fault fault_;
  QString path_;
  QTemporaryDir outside_dir_;
  QByteArray outside_before_;
  bool linked_ = false;
};

}  // namespace brolvex
