#include "platform/FileSave.h"

#include <QSaveFile>

#include "platform/Cp932.h"

namespace brolvex {
namespace {
qint64 fail_after = -1;
}

void Inject_Save_Failure_After(qint64 bytes) { fail_after = bytes; }

bool Save_File_Atomic(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (fail_after >= 0) {
    f.write(bytes.constData(), qMin<qint64>(fail_after, bytes.size()));
    f.cancelWriting();
    f.commit();
    return false;
  }
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    f.commit();
    return false;
  }
  return f.commit();
}

bool Save_Cp932_Lines(const QString& path, const QStringList& lines) {
  return Save_File_Atomic(path, Join_Cp932_Lines(lines));
}

}  // namespace brolvex
