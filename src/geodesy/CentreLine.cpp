#include "geodesy/CentreLine.h"

#include <cmath>

#include "core/Files.h"
#include "core/Services.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/PointNames.h"
#include "core/State.h"
#include "core/Text.h"
#include "geodesy/CogoFrame.h"
#include "geodesy/CogoModes.h"
#include "geodesy/Helmert.h"
#include "platform/Messages.h"

namespace brolvex {

using namespace cogo;

namespace {

// Half the length of the construction line through a row midpoint.
constexpr Double ConstructionLength = 1000;
// Every grid row, in twips.
constexpr int GridRowHeightTwips = 270;
// Columns of Grid1 holding the point indices left and right (1 and 2 hold
// their names).
constexpr int ColLeftIndex = 3, ColRightIndex = 4;

Double Truncate7(Double v) { return Parse_Double(Format_Decimals_Trunc(v, 7)); }

// The edge directions of one side: a row with a station carries the
// direction from it to the next station of that side, a row without one the
// direction of the stretch that spans it. Row n gets none of its own.
void Calc_Edge_Directions(int n, const std::vector<Long>& station, std::vector<Double>& dir) {
  dir.assign(n + 2, 0);
  Long prev = station[1];
  Xy p = Point_At(prev);
  Double last = 0;
  for (int i = 1; i <= n - 1; ++i) {
    if (station[i] == 0) {
      dir[i] = last;
      continue;
    }
    Long next = 0;
    for (int j = i + 1; j <= n && next == 0; ++j) next = station[j];
    if (next == prev) {
      dir[i] = NoDirection;
      last = NoDirection;
    } else {
      dir[i] = Direction_Between(p, Point_At(next));
      p = Point_At(next);
      if (dir[i] != NoDirection) last = dir[i];
    }
    prev = next;
  }
}

// The station of the nearest row at or before k that has one on that side.
Long Station_At_Or_Before(const std::vector<Long>& station, int k) {
  for (int i = k; i >= 1; --i)
    if (station[i] != 0) return station[i];
  return 0;
}

// The middle of row k for the centre direction c and the edge directions
// dl, dr: cast from one station across the strip to the other edge line and
// take half the way.
bool Row_Midpoint(int k, Double c, Double dl, Double dr, Xy& mid) {
  const Long left = CenterLeftIndex[k], right = CenterRightIndex[k];
  Long base = 0, target = 0;
  Double cast = 0, target_dir = 0;
  if (left != 0 && right != 0 && dl != NoDirection) {
    base = right, cast = Normalize_Angle(c - HalfPi), target = left, target_dir = dl;
  } else if (left != 0 && right != 0) {
    base = left, cast = Normalize_Angle(c + HalfPi), target = right, target_dir = dr;
  } else if (right == 0) {
    base = left, cast = Normalize_Angle(c + HalfPi);
    target = Station_At_Or_Before(CenterRightIndex, k - 1), target_dir = dr;
  } else {
    base = right, cast = Normalize_Angle(c - HalfPi);
    target = Station_At_Or_Before(CenterLeftIndex, k - 1), target_dir = dl;
  }
  // An edge line without a station or a direction meets nothing.
  if (target == 0 || target_dir == NoDirection) return false;
  const Xy b = Point_At(base), t = Point_At(target);
  Double x = 0, y = 0;
  if (Calc_Center_Ray_Intersection(b.x, b.y, cast, t.x, t.y, target_dir, x, y) != 0) return false;
  mid = Polar_Point(b, Distance_Between(b, {x, y}) * 0.5, cast);
  return true;
}

// The crossing of row k's transversal with the centre line through `mid` in
// direction c; a transversal parallel to it gives the right station.
Xy End_Row_Point(int k, Xy mid, Double c) {
  const Xy l = Point_At(CenterLeftIndex[k]), r = Point_At(CenterRightIndex[k]);
  const Xy m1 = Polar_Point(mid, ConstructionLength, c);
  const Xy m2 = Polar_Point(mid, ConstructionLength, c - Pi);
  Double x = 0, y = 0;
  Calc_Line_Intersection(0, l.x, l.y, r.x, r.y, m1.x, m1.y, m2.x, m2.y, x, y);
  return {x, y};
}

void Colour_Current_Cell(Main_Screen& form) {
  form.Grid1().Set_Cell_Colors(form.Grid1().Row(), form.Grid1().Col(), ColorBlue, ColorWhite);
}

}  // namespace

Double Center_Direction(Double left_dir, Double right_dir) {
  if (left_dir == NoDirection) return right_dir;
  if (right_dir == NoDirection) return left_dir;
  if (left_dir - right_dir > Pi)
    return Normalize_Angle(Normalize_Angle(right_dir - left_dir) * 0.5 + left_dir);
  if (right_dir - left_dir > Pi)
    return Normalize_Angle(Normalize_Angle(left_dir - right_dir) * 0.5 + right_dir);
  return (left_dir + right_dir) * 0.5;
}

int Calc_Center_Ray_Intersection(Double x1, Double y1, Double dir1, Double x2, Double y2,
                                 Double dir2, Double& x, Double& y) {
  const Double back = Normalize_Angle(dir2 + Pi);
  const Double a1 = Truncate7(dir1), a2 = Truncate7(dir2), a3 = Truncate7(back);
  if (dir1 == dir2 || dir1 == back || a1 == a2 || a1 == a3) return -1;
  const Double t = ((y2 - y1) * std::cos(dir2) - (x2 - x1) * std::sin(dir2)) / std::sin(dir1 - dir2);
  x = x1 + t * std::cos(dir1);
  y = y1 + t * std::sin(dir1);
  return 0;
}

bool Calc_Center_Row_Midpoint(int k, int /*n*/, Double& x, Double& y, Double& direction) {
  const Double dl = CenterLeftDir[k], dr = CenterRightDir[k];
  direction = Center_Direction(dl, dr);
  if (direction == NoDirection) return false;
  Xy mid;
  if (!Row_Midpoint(k, direction, dl, dr, mid)) return false;
  x = mid.x;
  y = mid.y;
  return true;
}

void Calc_Center_Points(int n, int& m) {
  // The strip needs two rows at least, and both ends of the first and of the
  // last row: the centre line begins and ends on those transversals.
  if (n < 2 || static_cast<int>(CenterLeftIndex.size()) < n + 1) return;
  if (CenterLeftIndex[1] == 0 || CenterRightIndex[1] == 0) return;
  if (CenterLeftIndex[n] == 0 || CenterRightIndex[n] == 0) return;
  Calc_Edge_Directions(n, CenterLeftIndex, CenterLeftDir);
  Calc_Edge_Directions(n, CenterRightIndex, CenterRightDir);

  m = 0;
  CenterResultX.assign(n + 2, 0);
  CenterResultY.assign(n + 2, 0);
  const Double c1 = Center_Direction(CenterLeftDir[1], CenterRightDir[1]);
  Xy mid;
  if (c1 == NoDirection || !Row_Midpoint(1, c1, CenterLeftDir[1], CenterRightDir[1], mid)) return;
  const Xy first = End_Row_Point(1, mid, c1);
  CenterResultX[1] = first.x;
  CenterResultY[1] = first.y;
  m = 1;

  Double prev_dir = c1;
  for (int k = 2; k <= n - 1; ++k) {
    Double mx = 0, my = 0, c = 0;
    if (!Calc_Center_Row_Midpoint(k, n, mx, my, c)) return;
    Double x = 0, y = 0;
    if (Calc_Center_Ray_Intersection(mx, my, c, CenterResultX[k - 1], CenterResultY[k - 1], prev_dir,
                                     x, y) != 0) {
      // The centre runs straight on through this row: its point is the
      // middle of the row.
      x = mx;
      y = my;
    }
    CenterResultX[k] = x;
    CenterResultY[k] = y;
    m = k;
    prev_dir = c;
  }

  // The last row, with the directions of the last stretch.
  const Double dl = CenterLeftDir[n - 1], dr = CenterRightDir[n - 1];
  const Double c = Center_Direction(dl, dr);
  if (c == NoDirection || !Row_Midpoint(n, c, dl, dr, mid)) return;
  const Xy last = End_Row_Point(n, mid, c);
  CenterResultX[n] = last.x;
  CenterResultY[n] = last.y;
  m = n;
}

void Calc_Center_Kouten(Main_Screen& form, Byte register_flag) {
  const QString name = Field_Text(form, u"txtTen");
  if (Get_Next_Point_Name(name).isEmpty()) {
    Show_Message(QStringLiteral("求点名に数値を付加してください。"));
    return;
  }
  const int count = form.Grid1().Rows() - 1;
  if (count < 3) return;

  Set_Hourglass(1);
  form.Grid1().Set_Redraw(false);
  CenterLeftIndex.assign(count + 2, 0);
  CenterRightIndex.assign(count + 2, 0);
  CenterLeftDir.assign(count + 2, 0);
  CenterRightDir.assign(count + 2, 0);
  CenterResultIndex.assign(count + 2, 0);
  int n = 0;
  for (int i = 1; i <= count; ++i) {
    const Long l = Parse_Integer(form.Grid1().Text(i, ColLeftIndex));
    const Long r = Parse_Integer(form.Grid1().Text(i, ColRightIndex));
    if (l == 0 && r == 0) break;
    // An index that names no point of the list is a side without a station.
    CenterLeftIndex[i] = Has_Point(l) ? l : 0;
    CenterRightIndex[i] = Has_Point(r) ? r : 0;
    n = i;
  }

  int m = 0;
  Calc_Center_Points(n, m);
  if (m > 0 && register_flag == 1) {
    KirokuboCallCount = 0;
    CurPointH = NoHeight;
    CurPointName = name;
    for (int i = 1; i <= m; ++i) {
      CurPointX = CenterResultX[i];
      CurPointY = CenterResultY[i];
      // A point that was not stored keeps index 0, so that the sheet does
      // not name it after the point before.
      Long index = 0;
      form.Register_Current_Point(9, index);
      CenterResultIndex[i] = index;
    }
    QString path = Ask_Save_File_Name(QStringLiteral("計算書"), QStringLiteral(".txt"));
    if (!path.isEmpty()) Write_Center_Kouten_Sheet(form, m, path);
    path = Ask_Save_File_Name(QStringLiteral("入力データ"), QStringLiteral(".cen"));
    // The input file keeps every row read, also those beyond the last point found.
    if (!path.isEmpty()) Save_Center_Kouten_File(form, n, path);
    form.Plan().Draw_Plan(-1);
  } else if (m > 0) {
    for (int i = 1; i <= m; ++i) form.Plan().Draw_Point_Circle(CenterResultX[i], CenterResultY[i], 4, ColorRed);
    for (int i = 1; i <= m - 1; ++i)
      form.Plan().Draw_Line_Clipped(CenterResultX[i], CenterResultY[i], CenterResultX[i + 1],
                             CenterResultY[i + 1], ColorBlue, 1, StyleSolid);
  }
  form.Grid1().Set_Redraw(true);
  KirokuboCallCount = 0;
  Set_Hourglass(0);
}

void Draw_Center_Kouten(Main_Screen& form) {
  const int row = form.Grid1().Row(), col = form.Grid1().Col();
  if (form.Grid1().Rows() < 3) return;
  form.Grid1().Set_Redraw(false);
  Long prev_left = 0, prev_right = 0;
  for (int i = 1; i <= form.Grid1().Rows() - 1; ++i) {
    const Long l = Parse_Integer(form.Grid1().Text(i, ColLeftIndex));
    const Long r = Parse_Integer(form.Grid1().Text(i, ColRightIndex));
    const bool has_l = Has_Point(l), has_r = Has_Point(r);
    if (i > 1 && prev_left > 0 && has_l)
      Draw_Segment(form, Point_At(prev_left), Point_At(l), ColorMagenta, 1);
    if (i > 1 && prev_right > 0 && has_r)
      Draw_Segment(form, Point_At(prev_right), Point_At(r), ColorMagenta, 1);
    if (has_l && has_r) Draw_Segment(form, Point_At(l), Point_At(r), ColorBlue, 1);
    if (has_l) prev_left = l;
    if (has_r) prev_right = r;
  }
  form.Grid1().Set_Redraw(true);
  form.Grid1().Set_Row(row);
  form.Grid1().Set_Col(col);
  Colour_Current_Cell(form);
}

void Put_Grid_Picked_Point(Main_Screen& form) {
  const Long p = StationIndex;
  const int row = form.Grid1().Row();
  const int col = WorkMode == ModeCoordSend ? 1 : form.Grid1().Col();
  if (row < 1 || (col != 1 && col != 2) || !Has_Point(p)) return;

  form.Grid1().Set_Redraw(false);
  form.Grid1().Set_Cell_Style(row, col, 1, true, 10);
  form.Grid1().Set_Text(row, col, Trim_At_Nul(PointName[p]));
  const auto is_last = [&form](int r) { return r == form.Grid1().Rows() - 1; };
  // Adds a row at the end and scrolls to it; gives the new last row.
  const auto grow = [&form] {
    form.Grid1().Set_Rows(form.Grid1().Rows() + 1);
    form.Grid1().Set_Top_Row(form.Grid1().Rows() - 2);
    return form.Grid1().Rows() - 1;
  };
  int next_row = row, next_col = col;
  if (col == 1) {
    form.Grid1().Set_Text(row, ColLeftIndex, QString::number(p));
    if (is_last(row)) form.Grid1().Set_Rows(form.Grid1().Rows() + 1);
    if (WorkMode == ModeHelmert || WorkMode == ModeCoordSend) {
      next_row = is_last(row) ? grow() : row + 1;
      next_col = 1;
      if (WorkMode == ModeCoordSend) {
        SelectedCount = form.Grid1().Rows() - 2;
        if (row < PointSlots) SelectedPoint[row] = p;
        form.Plan().Draw_Point_Selection();
        form.Grid1().Set_Cell_Colors(row, col, ColorWhite, ColorBlack);
      }
    } else {
      next_col = 2;
    }
  } else {
    form.Grid1().Set_Text(row, ColRightIndex, QString::number(p));
    next_row = is_last(row) ? grow() : row + 1;
    next_col = WorkMode == ModeHelmert ? 2 : 1;
  }
  if (WorkMode == ModeCenterIntersection) Draw_Center_Kouten(form);
  if (WorkMode == ModeHelmert) Draw_Helmert_Pairs(form, 1);

  form.Grid1().Set_Redraw(true);
  form.Grid1().Set_Row(next_row);
  form.Grid1().Set_Col(next_col);
  if (next_row > 1) form.Grid1().Set_Top_Row(next_row - 1);
  Colour_Current_Cell(form);
  form.Grid1().Set_Row_Height(-1, GridRowHeightTwips);
}

}  // namespace brolvex
