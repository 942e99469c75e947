#include "platform/FileSave.h"

#include <QSaveFile>

#include "platform/Cp932.h"

namespace brolvex {
namespace {
File_Save_Service* save_service = nullptr;
}

void Set_File_Save_Service(File_Save_Service* service) { save_service = service; }

bool Save_File_Atomic(const QString& path, const QByteArray& bytes) {
  if (save_service) return save_service->Save(path, bytes);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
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
