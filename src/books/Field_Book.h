// The observation field book's blocks as lines: the heading of a station
// set-up and the sight list of a single-observation station, with the data
// file records that go with them.
#pragma once

#include <QString>
#include <QStringList>

#include "obsfiles/Kvt_File.h"

namespace brolvex {

// Weather code "1" to "4" and wind code "1" to "5" as words; other codes empty.
void Get_Weather_Wind_Text(const QString& weather_code, const QString& wind_code, QString& weather, QString& wind);

// The heading of one station set-up, from its empty first line to the blank
// line after the column heads (one for single observations, four for sets).
QStringList Field_Book_Heading(bool is_set, const Kvt_Group& group);

struct Field_Book_Block {
  QStringList text;  // lines of <base>_Note.txt
  QStringList kek;   // records of <base>.kek
};

// A single-observation station: heading, one line per sight, three empty
// lines; in the data file the kind and station records and one record per
// sight. A group that continues the set group before it (`continuation`)
// writes neither kind nor station record nor its first sight's record.
Field_Book_Block Single_Observation_Block(const Kvt_Group& group, bool continuation);

}  // namespace brolvex
