// A small file system of its own (tmpfs) mounted on a temporary folder, for
// the tests of saves on a full disk. Mounting needs the right to mount (root
// here and in CI); without it Mounted() is false and the test skips.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace brolvex {

class Full_Disk {
 public:
  explicit Full_Disk(qint64 bytes);
  ~Full_Disk();
  Full_Disk(const Full_Disk&) = delete;
  Full_Disk& operator=(const Full_Disk&) = delete;

  bool Mounted() const { return mounted_; }
  // The mounted folder, with its closing "/".
  QString Folder() const { return dir_.path() + QStringLiteral("/"); }
  QString Path(const QString& name) const { return Folder() + name; }
  // Fills what is left with one file, up to the last byte.
  void Fill();
  // Removes that file again.
  void Free();

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace brolvex
