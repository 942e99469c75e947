// The open and radiation traverses: from a known start point oriented on a
// known backsight, the direction carried through the observed angles from
// station to station; every sight with a distance gets its coordinates.
// Nothing closes them, so nothing is adjusted.
#include "core/Geometry.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

namespace {

bool Calc_Unclosed_Traverse(Screen_Grid& g, Byte kind, const QString& start, const QString& backsight) {
  const Known_Point s = Known_Point_At(StationIndex), b = Known_Point_At(BacksightIndex);
  Double t_start = Normalize_Angle(Calc_Direction_Angle(b.x, b.y, s.x, s.y));
  if (RoundDirection1Sec == 1) t_start = Round_To_Whole_Second(t_start);
  const int n = g.Rows() - 1;
  g.Set_Redraw(false);
  const Double start_h = Is_No_Height(s.h) ? NoHeight : s.h;
  QString current = start;
  Double sx = s.x, sy = s.y, sh = start_h, cx = s.x, cy = s.y, ch = start_h;
  Double base = t_start, last = t_start, shown = 0;
  QStringList csv;
  for (int i = 1; i <= n; ++i) {
    const QString c1 = Cell_Trim(g, i, 1);
    if (!c1.isEmpty() && c1 != current) {
      sx = cx, sy = cy, sh = ch;
      base = last;
      current = c1;
    }
    const Double direction = Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, i, 3))) + base - Pi);
    last = direction;
    const Double d = Parse_Double(Cell_Trim(g, i, 4));
    shown = Whole_Second_Dms(direction);
    g.Set_Text(i, 7, Format_Angle_Dms(shown, 0));
    if (d == 0) continue;
    const Reduced_Row r = Reduce_Route_Row(g, i, current, sx, sy, sh, direction);
    cx = r.x, cy = r.y, ch = r.h;
    g.Set_Text(i, 11, Cell_Number(r.x));
    g.Set_Text(i, 12, Cell_Number(r.y));
    g.Set_Text(i, 13, Cell_Number(r.h));
    g.Set_Text(i, 15, Cell_Number(r.d));
    csv << r.csv;
  }
  g.Set_Redraw(true);
  return Finish_Traverse(kind, start, backsight, QString(), s, t_start, n, shown, shown, 0, 0, csv);
}

}  // namespace

bool Calc_Open_Traverse(Screen_Grid& g, Byte kind, const QString& start, const QString& backsight) {
  return Calc_Unclosed_Traverse(g, kind, start, backsight);
}

bool Calc_Radiation_Traverse(Screen_Grid& g, Byte kind, const QString& start, const QString& backsight) {
  return Calc_Unclosed_Traverse(g, kind, start, backsight);
}

}  // namespace brolvex
