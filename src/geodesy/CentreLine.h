// Centre-line intersection (mode 13): the centre line of a strip, such as a
// road or a channel, from station pairs measured along its left and right
// edges, one pair per row of Grid1 in the direction of travel. Every row
// gives one centre point: on the first and the last row where the centre line
// crosses the row's transversal, on the rows between the bend of the centre
// line (where the centre runs straight on, the middle of the row). The input
// is kept in a ".cen" file, a registered result in a fixed-layout sheet.
#pragma once

#include <QString>
#include <vector>

#include "core/Types.h"
#include "core/Main_Screen.h"

namespace brolvex {

// A missing direction.
inline constexpr Double NoDirection = -9999;

// The rows of the last calculation, indexed 1..n (0 and n + 1 spare).
inline std::vector<Long> CenterLeftIndex;     // left station of row i (0 = none)
inline std::vector<Long> CenterRightIndex;    // right station of row i
inline std::vector<Double> CenterLeftDir;     // direction of the left edge at row i
inline std::vector<Double> CenterRightDir;    // direction of the right edge at row i
inline std::vector<Double> CenterResultX;     // centre point i
inline std::vector<Double> CenterResultY;
inline std::vector<Long> CenterResultIndex;   // index under which centre point i was registered

// The command: register 1 (F7) registers the centre points under the name in
// txtTen and its successors and offers the sheet and the input file; any
// other value (F6) previews them on the plan.
void Calc_Center_Kouten(Main_Screen& form, Byte register_flag);
// The computation over rows 1..n of CenterLeftIndex and CenterRightIndex:
// fills the direction arrays and CenterResultX/Y 1..m. m is written only when
// the first and the last row name both stations (the caller sets it to 0).
void Calc_Center_Points(int n, int& m);
// Centre direction and row midpoint of the middle row k; false when the cast
// across the row meets no edge line.
bool Calc_Center_Row_Midpoint(int k, int n, Double& x, Double& y, Double& direction);
// The crossing of two unbounded lines given by a point and a direction; -1
// when the directions agree or are opposite to 7 decimals (outputs then
// untouched), 0 on success.
int Calc_Center_Ray_Intersection(Double x1, Double y1, Double dir1, Double x2, Double y2,
                                 Double dir2, Double& x, Double& y);
// The bisector of two edge directions on the shorter arc; one missing
// direction gives the other.
Double Center_Direction(Double left_dir, Double right_dir);

// The overlay of mode 13: the edges in magenta and each row's transversal in blue.
void Draw_Center_Kouten(Main_Screen& form);
// Puts the point just picked on the plan (StationIndex) into the current cell
// of Grid1: modes 13 and 56 fill left and right columns, mode 59 a list.
void Put_Grid_Picked_Point(Main_Screen& form);

// ---- Files of the site folder, CP932 lines ended by CR LF.
// The input rows 1..count as "index,name,index,name," lines.
void Save_Center_Kouten_File(Main_Screen& form, int count, const QString& path);
// The calculation sheet of rows and centre points 1..count.
void Write_Center_Kouten_Sheet(Main_Screen& form, int count, const QString& path);
// Fills Grid1 from an input file, dropping a station whose index no longer
// names a live point of that name; leaves one empty row for further input.
void Load_Center_Kouten_File(Main_Screen& form, const QString& path);

}  // namespace brolvex
