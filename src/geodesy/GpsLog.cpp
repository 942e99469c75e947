#include "geodesy/GpsLog.h"

#include <QDateTime>
#include <QFileInfo>

#include "core/Genba.h"
#include "core/State.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

namespace {

// How long a GPS log waits for the clock to give a name not yet taken.
constexpr std::int64_t FreeNameWaitMs = 2000;

// <hhmmss>.nme of the local time; the clock is read again on every attempt,
// so a name taken this second is retried until the second changes.
QString Free_Time_Log_Path(const QString& ext) {
  const std::int64_t start = Tick_Ms();
  for (;;) {
    const QString path = GenbaFolder + Clock().Now().toString(QStringLiteral("HHmmss")) + ext;
    if (!File_Exists(path)) return path;
    const std::int64_t waited = Tick_Ms() - start;
    if (waited >= FreeNameWaitMs) return QString();
    Clock().Idle(FreeNameWaitMs - waited);
  }
}

// <base>.kvt, or the first of <base>_1.kvt, <base>_2.kvt ... not yet taken.
QString Free_Station_Log_Path(const QString& base, const QString& ext) {
  QString path = GenbaFolder + base + ext;
  for (int n = 1; File_Exists(path); ++n) path = GenbaFolder + base + QLatin1Char('_') + QString::number(n) + ext;
  return path;
}

}  // namespace

QByteArray Raw_Log_Header(const QDateTime& now) {
  return QByteArrayLiteral("%H,") + now.toString(QStringLiteral("yyyy/MM/dd")).toLatin1() + QByteArrayLiteral(",0,");
}

void Close_Raw_Log_File() {
  RawLogOpen = 0;
  if (WorkFilePath.isEmpty()) return;
  const QFileInfo log(WorkFilePath);
  if (log.exists() && log.size() < RawLogMinBytes) Tell_If_Refused(Site_Remove(GenbaFolder, WorkFilePath));
}

void Open_Raw_Log_File(Integer kind, const QString& name) {
  const QString ext = kind == 1 ? QStringLiteral(".nme") : QStringLiteral(".kvt");
  if (InstrumentOnline != 1) return;
  if (RawLogOpen == 1) Close_Raw_Log_File();
  const bool keep_appending = WorkMode == ModeFieldBook || WorkMode == ModeBoundary;
  const QDateTime now = Clock().Now();
  QString path;
  bool header = !keep_appending;
  if (kind == 1) {
    path = Free_Time_Log_Path(ext);
  } else if (kind == 2) {
    path = GenbaFolder + now.toString(QStringLiteral("yyMMdd")) + QLatin1Char('K') + ext;
  } else {
    QString base = name.trimmed();
    Sanitize_File_Name(base);
    // A log is named after its station: without one there is no log (a
    // file named ".kvt" alone would be hidden, and none of the station's).
    if (base.isEmpty()) {
      WorkFilePath.clear();
      return;
    }
    path = WorkMode == ModeFieldBook ? GenbaFolder + base + ext : Free_Station_Log_Path(base, ext);
    header = false;
  }
  if (path.isEmpty()) {
    WorkFilePath.clear();
    Show_Message(QStringLiteral("ログファイルを作成できません。"));
    return;
  }
  path = Resolve_Path_No_Case(path);
  WorkFilePath = path;
  // The day log collects the whole day: once it exists it is only appended to.
  const bool append = (keep_appending || kind == 2) && File_Exists(path);
  if (!append) {
    const QByteArray first = header ? Raw_Log_Header(now) + QByteArrayLiteral("\r\n") : QByteArray();
    // The first line is in the file only once the save has put it there.
    const bool ok = Site_Save(GenbaFolder, path, first);
    if (!ok) {
      WorkFilePath.clear();
      if (!Tell_Refused_Site_Files())
        Show_Message(QStringLiteral("ログファイルを作成できません。") + QStringLiteral("\r\n") + path);
      return;
    }
  }
  RawLogOpen = 1;
  RawLogFileNo = 1;
}

void Append_Raw_Log_Line(const QByteArray& line) {
  if (RawLogOpen != 1 || WorkFilePath.isEmpty()) return;
  // One unbuffered write: a disk that refuses the line says so here.
  if (Site_Append(GenbaFolder, WorkFilePath, line + QByteArrayLiteral("\r\n"))) return;
  RawLogOpen = 0;
  if (!Tell_Refused_Site_Files())
    Show_Message(QStringLiteral("ログファイルに書き込めません。") + QStringLiteral("\r\n") + WorkFilePath);
}

}  // namespace brolvex
