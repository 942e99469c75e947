/*
 * Appends to the day log and works out which record-book file the browser shows. The browser's
 * position lives in shared variables: a file count of zero means that the list is not built, and
 * Step_Kirokubo_File then builds and sorts it before choosing a file. Both opening and stepping
 * end in Disp_Kirokubo_File, which reads the file into a view.
 */
#include "books/Day_Log.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "books/Record_Book.h"
#include "core/Genba.h"
#include "core/ManagementFile.h"
#include "core/Settings.h"
#include "core/State.h"
#include "core/Text.h"
#include "instruments/Link_State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {

void Write_Day_Log(const QString& text, Integer flag) {
  const QString path = Resolve_Path_No_Case(GenbaFolder + Date_Word() + QStringLiteral("_ログ.txt"));
  QStringList lines;
  if (flag == 0) {
    lines << QStringLiteral("ログ    ") + Short_Date_Text() + QStringLiteral("  ") + Long_Time_Text();
    lines << QString::number(BacksightDone) + QStringLiteral("  ") + QString::number(RawLogOpen) + QStringLiteral("   ") +
                 text + QStringLiteral("  ") + QString::number(KvtSightNumber + 1);
  } else {
    lines << text << QString(60, QLatin1Char('-'));
  }
  // One unbuffered write: a disk that refuses the lines says so here. The
  // registration goes on either way.
  if (!Site_Append(GenbaFolder, path, Join_Cp932_Lines(lines)) && !Tell_Refused_Site_Files())
    Show_Message(QStringLiteral("ログファイルに書き込めません。") + QStringLiteral("\r\n") + path);
}

namespace {

QString Today_Name() { return (Date_Word() + QStringLiteral("_.TXT")).toUpper(); }

}  // namespace

void List_Kirokubo_Files() {
  const QString today = Today_Name();
  KirokuboFileList.clear();
  bool has_today = false;
  const QStringList names = QDir(GenbaFolder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    const QString upper = name.toUpper();
    if (!upper.contains(QStringLiteral("_.TXT"))) continue;
    KirokuboFileList << upper;
    if (upper.contains(today)) has_today = true;
  }
  // Today counts as a day even before its file exists, so the list is not empty and stepping can
  // reach it; the view then has no lines.
  if (!has_today) KirokuboFileList << today;
  KirokuboFileCount = Integer(KirokuboFileList.size());
}

Kirokubo_View Step_Kirokubo_File(int direction) {
  if (KirokuboFileCount == 0) {
    List_Kirokubo_Files();
    if (KirokuboFileCount > 1) Sort_Names(KirokuboFileCount, KirokuboFileList);
    // The first step back goes straight to the file before the last: of 5 files it picks number 4,
    // a forward step number 5. With one file, back gives 0, which the clamp below raises to 1.
    if (KirokuboFileCount > 0) KirokuboFileIndex = direction == -1 ? KirokuboFileCount - 1 : KirokuboFileCount;
  } else {
    KirokuboFileIndex += direction == -1 ? -1 : 1;
  }
  KirokuboFileIndex = std::clamp<Integer>(KirokuboFileIndex, 1, std::max<Integer>(KirokuboFileCount, 1));
  if (KirokuboFileIndex <= KirokuboFileList.size()) KirokuboFile = KirokuboFileList[KirokuboFileIndex - 1];
  return Disp_Kirokubo_File(direction);
}

Kirokubo_View Disp_Kirokubo_File(int direction) {
  Kirokubo_View v;
  v.per_day = KirokuboByDate == 1;
  if (v.per_day) {
    if (direction == 0) {
      KirokuboFile = Date_Word() + QStringLiteral("_.txt");
      KirokuboFileIndex = KirokuboFileCount;
    }
    v.label = KirokuboFile.left(8);
  } else {
    // A zero count makes the next step build the list anew.
    KirokuboFileCount = 0;
    KirokuboFile = GenbaName + QStringLiteral(".txt");
  }
  const QString path = GenbaFolder + KirokuboFile;
  if (!File_Exists(path)) {
    v.frame_shown = v.per_day;
    return v;
  }
  v.lines = Read_Cp932_Lines(Resolve_Path_No_Case(path)).value_or(QStringList());
  if (direction != 1 && v.lines.size() > 20) v.top_index = int(v.lines.size()) - 20;
  return v;
}

}  // namespace brolvex
