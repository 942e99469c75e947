/*
 * Mounts a size-limited tmpfs on a temporary folder for the object's lifetime and uses up its
 * space with a filler file that can be removed again.
 */
#include "support/Full_Disk.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace brolvex {

namespace {
constexpr char FillerName[] = "filler.bin";
}

Full_Disk::Full_Disk(qint64 bytes) {
  const QByteArray options = "size=" + QByteArray::number(bytes);
  mounted_ = dir_.isValid() &&
             ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options.constData()) == 0;
}

Full_Disk::~Full_Disk() {
  // Runs before `dir_` deletes its folder; the lazy detach works even while a file there is still
  // open.
  if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void Full_Disk::Fill() {
  const int fd = ::open(QFile::encodeName(Path(FillerName)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  const QByteArray block(4096, 'f');
  for (qsizetype chunk = block.size(); chunk > 0;) {
    const ssize_t n = ::write(fd, block.constData(), size_t(chunk));
    if (n < 0 && errno == EINTR) continue;
    // A failed write halves the chunk, from 4096 down to 1, then to 0, which ends the loop; a
    // short write keeps the size.
    if (n <= 0) chunk /= 2;   // down to the last byte that fits
  }
  ::close(fd);
}

void Full_Disk::Free() { QFile::remove(Path(FillerName)); }

}  // namespace brolvex
