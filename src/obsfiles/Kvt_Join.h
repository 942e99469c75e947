// Joining observation files of the site into one under a new route name,
// and the list of the site's files with their date, kind and count.
// Listing reads the files only: a log never finished (count "000") is
// counted by its F records, and its counts are mended in the joined file,
// never in the source.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// What the list shows of one file.
struct Kvt_Tensuu {
  QString date;          // of the B record before the first D, right-aligned in 8
  QString station, time; // first station and its start time
  QString first_target, last_target;
  QString count;         // the first station's count, else the number of F records
  QString kind;          // "単回" or "対回"
  int f_count = 0;
  bool needs_repair = false;  // a single observation whose first count is 0
};
Kvt_Tensuu Get_KVT_Tensuu(const QString& path);

// The character that ends the file name in a list entry.
inline constexpr QChar Join_Name_Mark = QChar(2);
struct Kvt_List_Entry {
  QString text;  // name part (16), date (10), " ", kind, " ", count, "点"
  QString key;   // date + " " + time, the sort key
};
// The entries of the files in `folder` whose name holds `extension` (".kvt"
// or ".o1k", any case), files counting 0 left out, sorted by their keys.
std::vector<Kvt_List_Entry> Kvt_List_Entries(const QString& folder, const QString& extension, const QDateTime& now);
// The file name of an entry: the text before its mark; empty without one.
QString Join_Entry_Name(const QString& entry);

// The lines of a file as the join takes them: an unfinished single
// observation gets the F count of each group in its D records and a Z record.
QStringList Fill_Kvt_Sight_Count(const QStringList& lines);
// Appends one file's lines to the joined lines: its A record only when it is
// the first file, its Z record only when it is the last (a single file is
// both), its B record titled `title`, every other record unchanged.
void Append_Join_Part(const QStringList& input, bool first, bool last, const QString& title, QStringList& output);
// The joined lines: the A record of the first file, every file's B record
// titled `title`, every C, D, E and F record unchanged, the Z record of the
// last file.
QStringList Join_Kvt_Lines(const std::vector<QStringList>& files, const QString& title);
// Joins the files (names without extension, in join order) of `folder`
// into folder + title + extension in one atomic save. False when a file
// cannot be read or the joined file cannot be written; nothing is changed then.
bool Join_Kvt_Files(const QString& folder, const QStringList& names, const QString& extension, const QString& title);

}  // namespace brolvex
