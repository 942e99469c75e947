// The route table: the hidden grid Grid1 of the observation screen in the
// traverse modes, 22 columns, one row per sight in station groups (the
// backsight sight gives no row; the last row of a group is the leg). Cells
// are texts:
//   1 station (first row of a group)  2 target  3 angle from the backsight
//   (ddd.mmss)  4 horizontal distance  5 height difference  6 station
//   correction (s)  7 direction (d-m-s)  8-10 corrections (mm)  11-13 X, Y, H
//   14 angle (d-m-s)  15 reduced distance  16 IH  17 FH  18 slope distance
//   19 vertical reading  20 memo.
// The closing kinds append a summary row.
#pragma once

#include <QString>
#include <QStringList>

#include "core/Types.h"

namespace brolvex {

class Screen_Grid;

// Empties the grid to its heading row with the route table's 22 columns.
void Clear_Route_Table(Screen_Grid& grid);

// Lays the route (Dummy.txt's lines) out in the grid. For the closed kind the
// start station's sight to the end station gives no row, and its sight to the
// second station carries the station angle from the end station (ddd.mmss).
void Make_Traverse_Grid(Screen_Grid& grid, Byte kind, const QStringList& route, const QString& end_name,
                        const QString& second_name, Double end_to_second_dms);

// Looks the known points of the kind up in the point list (the last of equal
// names wins) into StationIndex, BacksightIndex, TargetIndex and
// Target2Index; false after the message for the first one missing.
bool Check_Known_Points(Byte kind, const QString& start, const QString& backsight, const QString& end,
                        const QString& foresight);

}  // namespace brolvex
