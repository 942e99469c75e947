// The observation field book's blocks as lines: the heading of a station
// set-up and the sight list of a single-observation station, with the data
// file records that go with them.
#pragma once

#include <QString>
#include <QStringList>

#include "obsfiles/Kvt_File.h"
#include "books/Set_Reduction.h"

namespace brolvex {

// Weather code "1" to "4" and wind code "1" to "5" as words; other codes empty.
void Get_Weather_Wind_Text(const QString& weather_code, const QString& wind_code, QString& weather, QString& wind);

// The heading of one station set-up, from its empty first line to the blank
// line after the column heads (one for single observations, four for sets).
QStringList Write_Syubo_Header(bool is_set, const Kvt_Group& group);

struct Field_Book_Block {
  QStringList text;  // lines of <base>_Note.txt
  QStringList kek;   // records of <base>.kek
};

// A single-observation station: heading, one line per sight (a remark line
// where a short record stood, in both books), three empty lines; in the data
// file the kind and station records and one record per sight. A group that
// continues the set group before it (`continuation`) writes neither kind nor
// station record nor its first sight's record.
Field_Book_Block Make_Tankai_Syubo(const Kvt_Group& group, bool continuation);

// A station observed in sets: heading, the horizontal table, the vertical
// table, the result table and three empty lines; in the data file the kind
// and station records and one record per target. A group whose sight count
// does not fit its pattern, or whose sequence codes carry no target number,
// keeps its heading and records and `ok` is false (the message is the
// caller's).
struct Set_Block : Field_Book_Block {
  bool ok = true;
};
Set_Block Make_Tuikai_Syubo(const Kvt_Group& group);
// The set reduction's tables and data records of one set-up, appended to
// `out`; false when the sights do not fit the set pattern.
bool Calc_Tuikai_Syubo(const Kvt_Group& group, Set_Block& out);

// The whole field book of an observation file; single-observation groups
// that continue the set group just before them are joined to it in the data
// file. `failed_stations` names the set groups that could not be reduced.
struct Field_Book {
  QStringList text, kek, failed_stations;
};
Field_Book Compose_Field_Book(const Kvt_File& file);

// Makes <base>_Note.txt and <base>.kek (tidied) from the observation file
// base + ObsFileExt, replacing both together: a kill or a failed write leaves
// both old books, never one new and one old or a missing one. False after
// "ファイルがありません。" when that file is missing, and false after a message
// when it cannot be read or a book cannot be written; the old books stay then.
// Set stations that cannot be reduced are reported one by one. Records too
// short to read are left out, named in one message before the books are
// written (unless `report_short` is false) and marked by a remark at their
// place in both books.
bool Make_Kansoku_Syubo(const QString& base, bool report_short = true);

}  // namespace brolvex
