// What every traverse routine shares: the traverse kinds and their words,
// the work files of a run, the shared state of a run (the sight table, the
// sheet's height option, the run-in-progress and result flags), the angle
// texts to the whole second and the field access of comma-separated lines.
//
// Kinds: 1 radiation (mode 43), 2 open (44), 3 connecting (45), 4 two-point
// connecting (46), 5 closed (47), 6 three-point connecting (65).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/Types.h"

namespace brolvex {
class Screen_Grid;
}

namespace brolvex {

class Screen_Grid;

enum Traverse_Kind : Byte {
  KindRadiation = 1, KindOpen = 2, KindConnecting = 3, KindTwoPoint = 4, KindClosed = 5,
  KindThreePoint = 6
};

// The route table's width: columns 0 to 21.
inline constexpr int RouteTableCols = 22;

// WorkMode - 42 for modes 43 to 47, 6 for mode 65, 0 for any other mode.
Byte Traverse_Kind_Of_Mode(Integer mode);
// The kind word of the sight CSV's name (放射, 開放, 結合, ２点, 閉合, ３点),
// the kind text that opens its first line, and the calculation sheet's title.
QString Traverse_Kind_Word(Byte kind);
QString Traverse_Csv_Kind_Text(Byte kind);
QString Traverse_Sheet_Title(Byte kind);

// A work file of the traverse (Dummy.txt, Dummy2.txt, TakakuKeisan.txt) in
// the writable program folder.
QString Traverse_Work_File(const QString& name);

// ---- Shared state of the traverse runs.
// The sight table of the last run: one row text per route station.
inline std::vector<QString> SightTable;
// 1 when the calculation sheet shows heights (the answer to "標高値を表示しますか。").
inline Byte TraverseSheetHeights = 0;
// True while a run or a registration is under way: a second one is refused.
inline bool TraverseBusy = false;
// True after a run whose computation and summary file succeeded, until the
// next run starts: only then does F7 register and write the sheet.
inline bool TraverseResultValid = false;

// ---- Angles.
// A direction in radians rounded to the whole second, back in radians.
Double Round_To_Whole_Second(Double radians);
// A direction in radians as degree-minute-second text to the whole second.
Double Whole_Second_Dms(Double radians);
QString Whole_Second_Text(Double radians);
// w in whole seconds from a difference of directions in radians: halves to
// the even second, brought into (-648000, 648000] across the 0/360 seam.
Long Misclosure_Seconds(Double difference);
// The cumulative share of a misclosure: cum(k) = round(w / count * k),
// halves away from zero; c(k) = cum(k) - cum(k - 1). count 0 gives zeros.
std::vector<Long> Distribute_Seconds(Long w, int count);
// The angle misclosure w as a new summary row of the route table ("測角誤差",
// -w), then its shares over the corrected rows 1..n in order: each row's
// correction, and its direction turned by the sum of the shares so far.
// Gives the summary row.
int Spread_Angle_Misclosure(Screen_Grid& g, Long w, int stations, int n, const std::vector<bool>& corrected,
                             std::vector<Long>& correction, std::vector<Double>& dir);

// ---- Numbers in cells.
// A cell's number as the grid shows a Double: its general text.
QString Cell_Number(Double x);
// Metres with 3 decimals, never "-0.000".
QString Metres_Text(Double x);
// True for the height of a point without one (-9999).
bool Is_No_Height(Double h);

// ---- Fields of a comma-separated line; a field beyond the end is empty.
QString Field_Of(const QStringList& fields, int index);
// The trimmed field (blanks only, as names are compared).
QString Name_Of(const QStringList& fields, int index);
// A route-table cell, trimmed.
QString Cell_Trim(const Screen_Grid& grid, int row, int col);

}  // namespace brolvex
