// The day log and the day list of the record-book browser.
//
// The day log (<date word>_ログ.txt in the site folder) traces every
// registration of a measured point: a header and a status line, and, when the
// observation log takes a record for it, a copy of that record and a closing
// line. Nothing in the program reads it back.
//
// The browser lists the lines of the current record book; with one file per
// day it steps through the site's day files (names holding "_.TXT", upper
// case, in ascending order, so that the order is that of the days).
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

// Flag 0: the header line "ログ    <date>  <time>" and the status line
// (BacksightDone, RawLogOpen, the point name, KvtSightNumber + 1); any other
// flag: the text and a line of 60 "-". Appended in one write; a write the
// disk refuses is reported with "ログファイルに書き込めません。" and the path
// (the registration goes on).
void Write_Day_Log(const QString& text, Integer flag);

// The per-day record-book names of the site, upper case, in ascending order
// (KirokuboFileCount of them); built on the first step after a site opened.
inline QStringList KirokuboFileList;

// Builds KirokuboFileList and KirokuboFileCount from GenbaFolder: every
// normal file whose upper-case name contains "_.TXT", in the folder's order,
// and today's name when it is not among them.
void List_Kirokubo_Files();

// What the browser shows after opening (direction 0) or a step (-1 back, 1 forward).
struct Kirokubo_View {
  bool per_day = false;        // the step buttons are shown
  bool frame_shown = true;     // false: per-site book missing (with sound 2)
  QString label;               // the date word of the day shown
  QStringList lines;           // the file's lines
  int top_index = 0;           // first line in view
};

// Moves KirokuboFileIndex by the direction (building and sorting the list
// first when it is not built), sets KirokuboFile and gives the view.
Kirokubo_View Step_Kirokubo_File(int direction);
// The view of KirokuboFile: on opening (direction 0) today's file per day or
// the site's file per site, which also forgets the day list.
Kirokubo_View Disp_Kirokubo_File(int direction);

}  // namespace brolvex
