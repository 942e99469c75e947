// The two-point connecting traverse: between two known points with no known
// direction at either end. The traverse is laid out with an arbitrary
// orientation (the first leg due east), turned about the start point until
// the computed end point lies on the known line from start to end (a
// rotation only, lengths never scaled), and the remaining misclosure spread
// over the legs in proportion to their lengths.
#include <cmath>

#include "core/Geometry.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

namespace {

// Leg marks of the kinds without an angular closure: 1 the last row of a
// block that another block follows, 2 a row that sights the end point and is
// followed by another row.
std::vector<int> Leg_Marks(const Screen_Grid& g, int n, const QString& start, const QString& end) {
  std::vector<int> mark(n + 2, 0);
  QString current = start, previous_target;
  for (int h = 1; h <= n; ++h) {
    const QString c1 = Cell_Trim(g, h, 1);
    if (!c1.isEmpty() && c1 != current) {
      current = c1;
      mark[h - 1] = 1;
    }
    if (previous_target == end) mark[h - 1] = 2;
    previous_target = Cell_Trim(g, h, 2);
  }
  mark[0] = 0;
  return mark;
}

// The adjustment sweep shared by the two- and three-point traverses: from
// the start point with the oriented first direction, the stored directions
// of the legs, the side sights turned from their leg (or from the adjusted
// line with DirectionFromCoords), each leg's share of the misclosure.
void Adjust_Open_Ended(Screen_Grid& g, int n, const std::vector<int>& mark, std::vector<Double>& dir,
                       const Known_Point& a, const Known_Point& c, Double first_direction,
                       Misclosure_Shares m) {
  (void)first_direction;
  const bool heights = m.heights;
  Double sx = a.x, sy = a.y, sh = heights ? a.h : NoHeight, px = 0, py = 0;
  Double r = first_direction;
  bool has_previous = false;
  for (int k = 1; k <= n; ++k) {
    const Double d = Parse_Double(Cell_Trim(g, k, 15));
    const bool leg = (mark[k] == 1 || mark[k] == 2) && d > 0;
    Leg_Share share;
    if (leg) {
      share = Take_Leg_Share(m, d);
      Write_Leg_Share(g, k, share, heights);
      r = dir[k];
    } else {
      const Double angle = Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, k, 3)));
      if (DirectionFromCoords == 1 && has_previous)
        dir[k] = Normalize_Angle(angle + Round_To_Whole_Second(Calc_Direction_Angle(px, py, sx, sy)) - Pi);
      else
        dir[k] = Normalize_Angle(r + angle - Pi);
    }
    Double x = sx + d * std::cos(dir[k]), y = sy + d * std::sin(dir[k]);
    Double h = heights ? sh + Parse_Double(g.Text(k, 5)) : NoHeight;
    if (leg) {
      x += share.cx, y += share.cy;
      if (heights) h += share.ch;
    }
    if (mark[k] == 1 || mark[k] == 2) {
      px = sx, py = sy;
      sx = x, sy = y, sh = h;
      has_previous = true;
    }
    g.Set_Text(k, 7, Whole_Second_Text(dir[k]));
    if (mark[k] == 2) x = c.x, y = c.y, h = heights ? c.h : NoHeight;
    g.Set_Text(k, 11, Cell_Number(x));
    g.Set_Text(k, 12, Cell_Number(y));
    g.Set_Text(k, 13, Cell_Number(h));
  }
}

// The reduction sweep: provisional layout from the start point with the
// given first direction (first_takes_r: row 1 takes it as its own direction).
// Gives the carried point (the target of the last marked row).
void Reduce_Open_Ended(Screen_Grid& g, int n, const std::vector<int>& mark, std::vector<Double>& dir,
                       const Known_Point& a, bool heights, Double r, bool first_takes_r, const QString& start,
                       QStringList& csv, Double& carried_x, Double& carried_y) {
  Double sx = a.x, sy = a.y, sh = heights ? a.h : NoHeight, row_h = sh;
  carried_x = 0, carried_y = 0;
  QString current = start;
  for (int k = 1; k <= n; ++k) {
    const QString c1 = Cell_Trim(g, k, 1);
    if (!c1.isEmpty() && c1 != current) {
      sx = carried_x, sy = carried_y, sh = row_h;
      r = dir[k - 1];
      current = c1;
    }
    if (k == 1 && first_takes_r) {
      dir[k] = r;
      g.Set_Text(1, 14, QString());
    } else {
      dir[k] = Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, k, 3))) + r - Pi);
    }
    const Reduced_Row red = Reduce_Route_Row(g, k, current, sx, sy, sh, dir[k]);
    g.Set_Text(k, 15, Cell_Number(red.d));
    csv << red.csv;
    row_h = red.h;
    if (mark[k] == 1 || mark[k] == 2) carried_x = red.x, carried_y = red.y;
  }
}

// The computed sweep with the reduced distances: the computed end point and
// the total length of the legs.
void Compute_Open_Ended(const Screen_Grid& g, int n, const std::vector<int>& mark, std::vector<Double>& dir,
                        const Known_Point& a, bool heights, Double r, bool first_takes_r, const QString& start,
                        const QString& end, Known_Point& computed, Double& total) {
  Double sx = a.x, sy = a.y, sh = heights ? a.h : NoHeight, carried_x = a.x, carried_y = a.y;
  QString current = start;
  total = 0;
  computed = {};
  for (int k = 1; k <= n; ++k) {
    const QString c1 = Cell_Trim(g, k, 1);
    if (!c1.isEmpty() && c1 != current) {
      sx = carried_x, sy = carried_y;
      r = dir[k - 1];
      current = c1;
    }
    dir[k] = k == 1 && first_takes_r ? r
                                     : Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, k, 3))) + r - Pi);
    const Double d = Parse_Double(Cell_Trim(g, k, 15));
    const Double x = sx + d * std::cos(dir[k]), y = sy + d * std::sin(dir[k]);
    const Double h = heights ? sh + Parse_Double(g.Text(k, 5)) : NoHeight;
    if (Cell_Trim(g, k, 2) == end) computed = {x, y, h};
    if (mark[k] == 1 || mark[k] == 2) {
      total += d;
      carried_x = x, carried_y = y, sh = h;
    }
  }
}

// Closes an open-ended traverse from `a` on the known end `c`: the computed
// sweep, the misclosure, its summary row, the adjusted legs; the grid is
// redrawn on the summary row. The closure of the summary row.
Double Close_Open_Ended(Screen_Grid& g, int n, const std::vector<int>& mark, std::vector<Double>& dir,
                        const Known_Point& a, const Known_Point& c, bool heights, Double r, bool first_takes_r,
                        const QString& start, const QString& end) {
  Known_Point computed;
  Double total = 0;
  Compute_Open_Ended(g, n, mark, dir, a, heights, r, first_takes_r, start, end, computed, total);
  const Misclosure_Shares m = Closing_On(c, computed, total, heights);
  const int summary = g.Rows();
  const Double closure = Append_Summary_Row(g, m.length, m.fx, m.fy, m.fh, heights);
  Adjust_Open_Ended(g, n, mark, dir, a, c, r, m);
  g.Set_Redraw(true);
  g.Set_Row(summary);
  return closure;
}

}  // namespace

bool Calc_Two_Point_Traverse(Screen_Grid& g, const QString& start, const QString& end) {
  const Known_Point s = Known_Point_At(StationIndex), e = Known_Point_At(TargetIndex);
  const bool heights = !Is_No_Height(s.h) && !Is_No_Height(e.h);
  const int n = g.Rows() - 1;
  g.Set_Redraw(false);
  const std::vector<int> mark = Leg_Marks(g, n, start, end);
  std::vector<Double> dir(n + 2, 0);
  QStringList csv;
  Double px = 0, py = 0;
  Reduce_Open_Ended(g, n, mark, dir, s, heights, HalfPi, true, start, csv, px, py);
  const Double omega = Calc_Direction_Angle(s.x, s.y, e.x, e.y) - Calc_Direction_Angle(s.x, s.y, px, py);
  const Double theta = Normalize_Angle(HalfPi + omega);
  const Double closure = Close_Open_Ended(g, n, mark, dir, s, e, heights, theta, true, start, end);
  const Double start_to_end = Calc_Direction_Angle(s.x, s.y, e.x, e.y);
  return Finish_Traverse(KindTwoPoint, start, QString(), end, s, start_to_end, n, 0, start_to_end, closure, 0,
                         csv);
}

bool Calc_Three_Point_Traverse(Screen_Grid& g, const QString& start, const QString& end,
                               const QString& backsight) {
  const Known_Point a = Known_Point_At(StationIndex), b = Known_Point_At(BacksightIndex);
  const Known_Point c = Known_Point_At(TargetIndex);
  const bool heights = !Is_No_Height(a.h) && !Is_No_Height(c.h);
  Double t0 = Normalize_Angle(Calc_Direction_Angle(b.x, b.y, a.x, a.y));
  if (RoundDirection1Sec == 1) t0 = Round_To_Whole_Second(t0);
  const int n = g.Rows() - 1;
  g.Set_Redraw(false);
  const std::vector<int> mark = Leg_Marks(g, n, start, end);
  std::vector<Double> dir(n + 2, 0);
  QStringList csv;
  Double px = 0, py = 0;
  Reduce_Open_Ended(g, n, mark, dir, a, heights, t0, false, start, csv, px, py);
  const Double closure = Close_Open_Ended(g, n, mark, dir, a, c, heights, t0, false, start, end);
  return Finish_Traverse(KindThreePoint, start, backsight, end, a, t0, n, 0, 0, closure, 0, csv);
}

}  // namespace brolvex
