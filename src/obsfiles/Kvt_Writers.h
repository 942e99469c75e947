// The two writers of whole observation files: the field book of work mode 42
// (the rows of the observation screen's grid Grid1, one per sighting, grouped
// by station) and the point export, one G record per point.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/Types.h"

namespace brolvex {

// One sighting row of the field-book grid, by its column numbers 1 to 13:
// 1 station, 2 target, 3 horizontal, 4 vertical, 5 mean distance, 6 IH,
// 7 FH, 8 station tag ("*" date " " start "_" end) or target name,
// 9 to 12 distance readings, 13 memo. Column 0 is unused.
struct Field_Book_Row {
  std::array<QString, 14> col;
};

// The row of a text the records cannot carry (a comma or a control
// character in a name, memo or cell), counted from 0; nothing when all are fine.
std::optional<int> First_Unsafe_Row(const std::vector<Field_Book_Row>& rows);

// The observation file of the rows: A, B once, and per station group C, D,
// E and its F records, Z. `route` is the title; the instrument, observer,
// zone, conditions and readings per sighting come from the settings; `now`
// dates a group whose first row has no tag.
QStringList Field_Book_Kvt_Lines(const QString& route, const std::vector<Field_Book_Row>& rows,
                                 const QDateTime& now);

// Saves the rows as GenbaFolder + route name + ".kvt": an empty route name,
// a text the records cannot carry and a refused overwrite stop it with their
// messages; a failed write is reported and the old file kept. True once saved.
bool Save_Kvt_From_Rows(const QString& route_name, const std::vector<Field_Book_Row>& rows);

// The coordinate file of the live points whose kind the filter selects
// (entries 1 to 6 as Is_Point_Kind_Selected reads them), with a B record
// when `job_name` is not empty.
QStringList Points_Kvt_Lines(const QString& job_name, std::span<const Integer> kinds, const QDate& today);
// Writes it to path atomically; false when the file could not be written.
bool Save_Points_As_Kvt(const QString& path, const QString& job_name, std::span<const Integer> kinds);

}  // namespace brolvex
