// The six traverse computations on the route table, and what they share:
// the row reduction (a sight's target from its station, its distance
// reduced, its CSV row), the shares of a position and height misclosure
// taken leg by leg in proportion to the lengths, and the summary row.
//
// Directions are radians in [0, 2pi), clockwise from north; a sight's
// direction is the direction of the leg into its station turned by the
// observed angle, base + angle - pi, pi being 3.14159265358979.
//
// A known point without height (-9999) gives positions only: every computed
// height is -9999 and no height misclosure is formed or spread.
//
// Each computation ends by writing the summary file and the sight CSV; it
// returns false (after its message) when the summary file cannot be written.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Types.h"

namespace brolvex {

class Screen_Grid;

// A known point of the point list by index.
struct Known_Point {
  Double x = 0, y = 0, h = 0;
};
Known_Point Known_Point_At(Long index);

// One route row reduced from its station.
struct Reduced_Row {
  Double d = 0;          // reduced distance
  Double x = 0, y = 0, h = 0;
  QString csv;           // the row's line of the sight CSV
};
Reduced_Row Reduce_Route_Row(const Screen_Grid& grid, int row, const QString& station, Double sx, Double sy,
                             Double sh, Double direction);

// The rows 1..n reduced from the provisional stations, from `start` at (x, y,
// h) with the backsight direction `base`: a side sight (mark 0) takes its
// direction from the last station's, the others keep theirs in `dir`; each
// row's distance goes to column 15. A leg row moves the next stations' origin
// and adds to the length; the closing row gives the computed end point.
struct Provisional_Run {
  QStringList csv;
  Known_Point computed;           // the closing row's point
  Double total = 0;               // the length of the legs
};
Provisional_Run Reduce_Provisional_Rows(Screen_Grid& grid, int n, const std::vector<int>& mark,
                                        std::vector<Double>& dir, Double base, const QString& start, Double x,
                                        Double y, Double h, const std::function<bool(int)>& leg,
                                        const std::function<bool(int)>& closing);

// What remains of the misclosures and of the length, leg by leg: each leg
// takes fX / L * D (to the millimetre) of what remains, so the shares add up
// to the misclosure exactly.
struct Misclosure_Shares {
  Double fx = 0, fy = 0, fh = 0, length = 0;
  bool heights = true;
};
// The closing errors of a run that reached `computed` against the known end
// point, to the millimetre, with the run's length.
Misclosure_Shares Closing_On(const Known_Point& end, const Known_Point& computed, Double total, bool heights);
struct Leg_Share {
  Double cx = 0, cy = 0, ch = 0;
};
Leg_Share Take_Leg_Share(Misclosure_Shares& m, Double d);
// The share's millimetres into columns 8, 9 and 10, each only when not 0.
void Write_Leg_Share(Screen_Grid& grid, int row, const Leg_Share& share, bool heights);

// Appends the summary row (columns 3, 4, 8 to 12) below the route rows and
// gives the closure distance. fX, fY, fH are known minus computed.
Double Append_Summary_Row(Screen_Grid& grid, Double length, Double fx, Double fy, Double fh, bool heights);
// The same on a summary row already appended.
Double Fill_Summary_Row(Screen_Grid& grid, int row, Double length, Double fx, Double fy, Double fh, bool heights);

// ---- The computations.
bool Calc_Radiation_Traverse(Screen_Grid& grid, Byte kind, const QString& start, const QString& backsight);
bool Calc_Open_Traverse(Screen_Grid& grid, Byte kind, const QString& start, const QString& backsight);
bool Calc_Connecting_Traverse(Screen_Grid& grid, const QString& start, const QString& backsight,
                              const QString& end, const QString& foresight);
bool Calc_Two_Point_Traverse(Screen_Grid& grid, const QString& start, const QString& end);
bool Calc_Three_Point_Traverse(Screen_Grid& grid, const QString& start, const QString& end,
                               const QString& backsight);

// The closed traverse's pre-step from the start station's group of the
// route: the second station, the angle from the backsight to the end station
// (radians; kept when the end is not sighted) and the station angle from the
// end station to the second station (ddd.mmss, whole seconds).
void Read_Closed_Start_Angles(const QStringList& route, const QString& end, QString& second,
                              Double& backsight_to_end, Double& end_to_second_dms);
bool Calc_Closed_Traverse(Screen_Grid& grid, const QString& start, const QString& backsight,
                          const QString& end, Double backsight_to_end, const QStringList& route);

// The summary file and the sight CSV of a computation; false when the
// summary file could not be written (its message shown).
bool Finish_Traverse(Byte kind, const QString& name1, const QString& name2, const QString& name3,
                     const Known_Point& start, Double direction, Long rows, Double value1, Double value2,
                     Double closure, Double value3, const QStringList& csv_rows);

}  // namespace brolvex
