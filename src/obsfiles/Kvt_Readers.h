// The two readers of observation files: the rows of the field-book grid
// (loading them into Grid1 is the observation screen's) and the summary of a
// file's beginning for the site lists and the traverse set-up.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"
#include "obsfiles/Kvt_File.h"
#include "obsfiles/Kvt_Writers.h"

namespace brolvex {

struct Kvt_Grid_Load {
  std::vector<Field_Book_Row> rows;   // one per F record, columns as the grid shows them
  bool set_observation_stop = false;  // stopped at a set-observation station in work mode 42
  std::vector<Kvt_Short_Record> short_records;  // records too short to read, left out
};

// The grid rows of an observation file's lines. In work mode 42 reading
// stops at a set-observation station ("対回データは読み込めません。" is the
// caller's message); the rows read so far stay.
Kvt_Grid_Load Kvt_Grid_Rows(const QStringList& lines, Integer work_mode);

// The date of the set-up (right-aligned in 8 characters), the station, the
// first two targets and the station's start time, from the records up to the
// second F record. A result not found, or a file that cannot be read, leaves
// its text as it was.
void Read_Kvt_Summary(const QString& path, QString& date, QString& station, QString& target1, QString& target2,
                      QString& start_time);

}  // namespace brolvex
