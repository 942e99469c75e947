/*
 * Reduces route rows to distances and coordinates and spreads a misclosure over the legs.
 * Reduce_Provisional_Rows carries the position from station to station through Reduce_Route_Row,
 * Closing_On compares the point reached with the known one, and Take_Leg_Share then hands out the
 * difference leg by leg. The summary functions write the totals into the grid. Reducing a row also
 * extends its line in the global SightTable, so the functions do more than return values.
 */
#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Reductions.h"
#include "core/State.h"
#include "traverse/Sight_Reduction.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

Known_Point Known_Point_At(Long index) {
  // Index 0, the mark of a point not found, and anything past the arrays give a default point
  // instead of reading out of bounds.
  if (index < 1 || index >= PointSlots) return {};
  return {PointX[index], PointY[index], PointH[index]};
}

namespace {
// Takes the Last values as they stand at the call, which is why Reduce_Route_Row calls it after
// its own Reduce_Distance and before another row is reduced.
QString Reduction_Fields() {
  return Format_Decimals(LastMeanElevation, 3) + QLatin1Char(',') + Format_Decimals(LastScaleFactor, 6) +
         QLatin1Char(',') + Format_Decimals(LastHorizDistance, 3) + QLatin1Char(',') +
         Format_Decimals(LastSeaLevelDistance, 3) + QLatin1Char(',') + Format_Decimals(LastPlaneDistance, 3) +
         QLatin1Char(',');
}
}  // namespace

// Computes the target twice. Reduce_Distance needs coordinates at both ends, so a first position
// comes from the unreduced distance; the final one uses the reduced distance. Heading along x from
// 100 with 50 m, the first x is 150; if the reduction gives 49.995, the result is 149.995.
Reduced_Row Reduce_Route_Row(const Screen_Grid& g, int row, const QString& station, Double sx, Double sy,
                             Double sh, Double direction) {
  Reduced_Row r;
  const QString target = Cell_Trim(g, row, 2);
  Double d = Parse_Double(g.Text(row, 4));
  r.x = sx + d * std::cos(direction);
  r.y = sy + d * std::sin(direction);
  // A station without a height passes the NoHeight mark on to its target, so no height is ever
  // built on the marker value.
  const bool heights = !Is_No_Height(sh);
  r.h = heights ? sh + Parse_Double(g.Text(row, 5)) : NoHeight;
  const Double ih = Parse_Double(g.Text(row, 16));
  const Double fh = Parse_Double(g.Text(row, 17));
  Integer flag = -1;
  Double dh = 0;
  const int line = Find_Sight_Line(station, target, flag, dh);
  // A height difference found with the sight line takes precedence over the one in the grid cell.
  if (line > 0 && flag >= 0 && heights) r.h = sh + dh;
  d = Reduce_Distance(DistTraverse, d, sx, sy, sh, r.x, r.y, r.h, ih, fh);
  if (line > 0) {
    // Appends to the stored line itself, so a row should be reduced once for each filling of the
    // table.
    SightTable[line - 1] += Reduction_Fields();
    r.csv = SightTable[line - 1];
  } else {
    r.csv = QStringLiteral("0,") + station + QLatin1Char(',') + target + QLatin1Char(',') + g.Text(row, 18) +
            QLatin1Char(',') + g.Text(row, 19) + QStringLiteral(",,,") + Format_Decimals(ih, 3) +
            QLatin1Char(',') + Format_Decimals(fh, 3) + QStringLiteral(",,,,,") + g.Text(row, 5) +
            QLatin1Char(',') + Reduction_Fields();
  }
  r.d = d;
  r.x = sx + d * std::cos(direction);
  r.y = sy + d * std::sin(direction);
  return r;
}

// Shares out what is left over the length that is left, so rounding errors are absorbed by later
// legs. With 0.010 over 400 m and legs of 150, 150 and 100, the shares are 0.004, 0.004 and 0.002,
// exactly the whole. The legs must be the ones summed into `length`, and each call changes `m`.
Leg_Share Take_Leg_Share(Misclosure_Shares& m, Double d) {
  Leg_Share s;
  if (m.length == 0) return s;
  s.cx = Round_Decimals(m.fx / m.length * d, 3);
  m.fx = Round_Decimals(m.fx - s.cx, 3);
  s.cy = Round_Decimals(m.fy / m.length * d, 3);
  m.fy = Round_Decimals(m.fy - s.cy, 3);
  if (m.heights) {
    s.ch = Round_Decimals(m.fh / m.length * d, 3);
    m.fh = Round_Decimals(m.fh - s.ch, 3);
  }
  m.length -= d;
  return s;
}

void Write_Leg_Share(Screen_Grid& g, int row, const Leg_Share& s, bool heights) {
  // Whole millimetres as text straight from the rounded value: a book with
  // a wild distance gives shares no integer holds.
  const auto put = [&](int col, Double metres) {
    const Double mm = Round_Decimals(metres * 1000, 0);
    // A share that rounds to zero leaves the cell as it was, and an infinite or undefined one is
    // not written.
    if (mm != 0 && std::isfinite(mm)) g.Set_Text(row, col, QString::number(mm, 'f', 0));
  };
  put(8, s.cx);
  put(9, s.cy);
  if (heights) put(10, s.ch);
}

// The misclosures come in as known minus computed and are shown with the opposite sign. Errors of
// 0.003 and 0.004 over 400 m give 0.005, shown as 1/ 80000; a zero misclosure gets a fixed text
// because there is nothing to divide by. Returns the linear misclosure.
Double Fill_Summary_Row(Screen_Grid& g, int row, Double length, Double fx, Double fy, Double fh, bool heights) {
  g.Set_Row(row);
  g.Set_Text(row, 3, QStringLiteral("距離合計"));
  g.Set_Text(row, 4, Format_Decimals(length, 3));
  g.Set_Text(row, 8, Metres_Text(-fx));
  g.Set_Text(row, 9, Metres_Text(-fy));
  g.Set_Text(row, 10, heights ? Metres_Text(-fh) : QString());
  g.Set_Text(row, 11, QStringLiteral("実測精度"));
  const Double c = Round_Decimals(std::sqrt(fx * fx + fy * fy), 7);
  g.Set_Text(row, 12, c != 0 ? QStringLiteral("1/ ") + Format_Decimals(length / c, 0) : QStringLiteral("1/999999"));
  return c;
}

Double Append_Summary_Row(Screen_Grid& g, Double length, Double fx, Double fy, Double fh, bool heights) {
  const int row = g.Rows();
  g.Set_Rows(row + 1);
  return Fill_Summary_Row(g, row, length, fx, fy, fh, heights);
}

// Rows whose mark is not 0 must have their direction in `dir` on entry; the others are computed
// and stored there. Both vectors are indexed by grid row, so they need n + 1 elements. The two
// callbacks decide which rows carry the route forward and which one reaches the closing point.
Provisional_Run Reduce_Provisional_Rows(Screen_Grid& g, int n, const std::vector<int>& mark,
                                        std::vector<Double>& dir, Double base, const QString& start, Double x,
                                        Double y, Double h, const std::function<bool(int)>& leg,
                                        const std::function<bool(int)>& closing) {
  Provisional_Run run;
  Double sx = x, sy = y, sh = h, nx = x, ny = y, nh = h;
  QString current = start;
  for (int i = 1; i <= n; ++i) {
    const QString c1 = Cell_Trim(g, i, 1);
    // A new station name moves the set-up to the point the last leg reached. The start's own name
    // equals `current`, so the first group stays on the given coordinates.
    if (!c1.isEmpty() && c1 != current) {
      sx = nx, sy = ny, sh = nh;
      current = c1;
    }
    if (mark[i] == 0) {
      // `base` is the direction of travel into the station, so the backsight lies half a turn from
      // it. Arriving at 90° and turning 180° gives 90 + 180 - 180 = 90°, straight on.
      dir[i] = Normalize_Angle(base + Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, i, 3))) - Pi);
    } else {
      base = dir[i];
    }
    const Reduced_Row r = Reduce_Route_Row(g, i, current, sx, sy, sh, dir[i]);
    g.Set_Text(i, 15, Cell_Number(r.d));
    run.csv << r.csv;
    if (leg(i)) {
      run.total += r.d;
      nx = r.x, ny = r.y, nh = r.h;
    }
    if (closing(i)) run.computed = {r.x, r.y, r.h};
  }
  return run;
}

// Known minus computed, so the shares are corrections to be added. Everything is rounded to the
// millimetre, the step in which Take_Leg_Share hands it out; without heights the height part is 0.
Misclosure_Shares Closing_On(const Known_Point& end, const Known_Point& computed, Double total, bool heights) {
  Misclosure_Shares m;
  m.heights = heights;
  m.fx = Round_Decimals(end.x - computed.x, 3);
  m.fy = Round_Decimals(end.y - computed.y, 3);
  m.fh = heights ? Round_Decimals(end.h - computed.h, 3) : 0;
  m.length = Round_Decimals(total, 3);
  return m;
}

}  // namespace brolvex
