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
};

struct Kvt_File {
  bool has_a = false, has_z = false;
  std::vector<Kvt_Header> headers;       // B records, in file order
  std::vector<Kvt_Group> groups;
  std::vector<Kvt_Sight> loose_sights;   // F records before any D record
  std::vector<Kvt_Point> points;         // G records
  int skipped = 0;                       // records too short to read, left out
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

// The one warning of a reader that left short records out (nothing for 0).
void Warn_Skipped_Records(int skipped);

// The lines with the count of every D record set to the number of F records
// of its own group (single observations only when `single_only`), the end
// time replaced when given, any Z record dropped and "Z,&," put last.
QStringList Rewrite_Group_Counts(const QStringList& lines, const std::optional<QString>& end_time,
                                 bool single_only);

}  // namespace brolvex
