// The triangle-division table of a lot as two CSV files of the site folder:
// <lot>.csv with slope and plan measures and <lot>_Vnas.csv with the slope
// measures only, for an outside CAD program.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace brolvex {

class Main_Screen;

// The table's cells as shown: rows[0] the header, one row per triangle, the
// last row the totals; columns 1 number, 2-4 slope sides, 5 slope area, 6-8
// plan sides, 9 plan area, 10 the three vertex names joined by commas, 11
// connection number, 12 connecting side.
using Sansya_Cells = std::vector<std::vector<QString>>;
QStringList Build_Sansya_Csv_Lines(const Sansya_Cells& rows, bool slope_only);

// F11 of the area by coordinates: both files for the lot named in txtBs.
// An existing <lot>.csv is asked about; false when nothing was written (No,
// or a failed save, which is reported).
bool Save_Sansya_Csv(Main_Screen& form);

}  // namespace brolvex
