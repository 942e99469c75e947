// Observation files as plain data: reading a whole file into its headers,
// station groups and points, saving record lines atomically, and the count
// rewrite shared by the log's finish and the repair of unfinished logs.
// The record lines themselves are defined in core/Kvt_Records.h.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Kvt_Records.h"

namespace brolvex {

// A record that does not read: too short, or damaged (its line cut before
// its closing comma, a control character in it, or a check character that
// is not that of its text). Its line (counted from 1), its kind letter and
// its point (field 1 trimmed: the station, the target or the point; empty
// when the line ends before it).
struct Kvt_Short_Record {
  int line = 0;
  QChar kind;
  QString point;
  bool damaged = false;
};

// A station group: the D record and the F records after it up to the next D.
struct Kvt_Group {
  Kvt_Station station;
  std::vector<Kvt_Sight> sights;
  // What is in force for the group, read up to its last F record: the latest
  // B record (empty fields when none), the fields of the latest C record
  // (empty when none) and the latest E value (1 marks a re-observation).
  Kvt_Header header{QString(), QString(), QString(), QString(), QString(), QString(), QString()};
  QStringList conditions;
  int e_value = 0;
  // The short records met while the group was open (those before the first
  // station go to the first group), each with the number of sights read
  // before it: the place where it stood among the sights.
  std::vector<std::pair<size_t, Kvt_Short_Record>> short_records;
};

struct Kvt_File {
  bool has_a = false, has_z = false;
  std::vector<Kvt_Header> headers;       // B records, in file order
  std::vector<Kvt_Group> groups;
  std::vector<Kvt_Sight> loose_sights;   // F records before any D record
  std::vector<Kvt_Point> points;         // G records
  std::vector<Kvt_Short_Record> short_records;  // records too short to read, left out
};

// Lines of a CP932 file (the name matched without regard to case); nothing
// when it cannot be read.
std::optional<QStringList> Read_Kvt_Lines(const QString& path);
Kvt_File Parse_Kvt_Lines(const QStringList& lines);
std::optional<Kvt_File> Read_Kvt_File(const QString& path);
// Writes the lines, CR LF after each, through a temporary file renamed over
// the old one: false, and the old file kept, when anything fails. A file of
// the open site is reached through no link (Site_Save).
bool Save_Kvt_Lines(const QString& path, const QStringList& lines);

// The record of a B, D, F or G line (its split `parts`, its number
// `line_no` from 1) that does not read, short or damaged; nothing for one
// that reads or a line of another kind. A check character is compared only
// where it is written (a record of single-byte text with one).
std::optional<Kvt_Short_Record> Short_Kvt_Record(const QStringList& parts, int line_no);
// Every short record of the lines, in order.
std::vector<Kvt_Short_Record> Find_Short_Kvt_Records(const QStringList& lines);
// One short record as the reports and the field book name it: "8行目 F P2",
// and a damaged one "8行目 F P2（破損）".
QString Short_Record_Text(const Kvt_Short_Record& record);
// The one report of a reader that met short records in the file at `path`
// (nothing when there are none): `headline` with the count, the file's name,
// one line per record, then `tail` when given.
void Warn_Short_Records(const QString& path, const std::vector<Kvt_Short_Record>& records,
                        const QString& headline = QStringLiteral("項目の足りない行を読み飛ばしました。"),
                        const QString& tail = QString());
// The report of a field book about to be made from the file at `path`
// without its short records, which it marks by remarks at their places.
void Warn_Field_Book_Short_Records(const QString& path, const std::vector<Kvt_Short_Record>& records);

// The lines with the count of every D record set to the number of F records
// of its own group (single observations only when `single_only`), the end
// time replaced when given, any Z record dropped and "Z,&," put last.
QStringList Rewrite_Group_Counts(const QStringList& lines, const std::optional<QString>& end_time,
                                 bool single_only);

}  // namespace brolvex
