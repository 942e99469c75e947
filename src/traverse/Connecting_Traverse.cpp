// The connecting traverse: from a known start point oriented on a known
// backsight to a known end point closed on a known foresight. The angular
// misclosure at the foresight is spread over the stations in whole seconds
// (cumulative rounding), then the position and height misclosure at the end
// point over the legs in proportion to their lengths.
#include <cmath>

#include "core/Geometry.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Genba.h"
#include "core/State.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

bool Calc_Connecting_Traverse(Screen_Grid& g, const QString& start, const QString& backsight,
                              const QString& end, const QString& foresight) {
  const Known_Point s = Known_Point_At(StationIndex), b = Known_Point_At(BacksightIndex);
  const Known_Point e = Known_Point_At(TargetIndex), f = Known_Point_At(Target2Index);
  // The height closure compares both ends, so one missing height turns heights off for the whole
  // run.
  const bool heights = !Is_No_Height(s.h) && !Is_No_Height(e.h);
  const Double start_h = heights ? s.h : NoHeight;
  // The start direction runs from the backsight to the start point, as if arriving there, while
  // the end direction runs from the end point to the foresight. Carrying the angles from the first
  // should lead to the second.
  Double t_start = Normalize_Angle(Calc_Direction_Angle(b.x, b.y, s.x, s.y));
  Double t_end = Normalize_Angle(Calc_Direction_Angle(e.x, e.y, f.x, f.y));
  if (RoundDirection1Sec == 1) {
    t_start = Round_To_Whole_Second(t_start);
    t_end = Round_To_Whole_Second(t_end);
  }
  const int n = g.Rows() - 1;
  g.Set_Redraw(false);
  std::vector<int> mark(n + 2, 0);
  std::vector<Long> correction(n + 2, 0);
  std::vector<bool> corrected(n + 2, false);
  std::vector<Double> dir(n + 2, 0);

  // Marks and the directions carried through the observed angles. The end
  // station counts once, however many rows sight it.
  QString current = start, previous_target;
  Double base = t_start, last = t_start;
  int stations = 0;
  for (int i = 1; i <= n; ++i) {
    const QString c1 = Cell_Trim(g, i, 1);
    // The change of name shows that the row above was the leg to this station; its direction
    // becomes the new base.
    if (!c1.isEmpty() && c1 != current) {
      ++stations;
      mark[i - 1] = 1;
      corrected[i - 1] = true;
      base = last;
      current = c1;
    }
    // The row after a sight to the end point shows that the end station is occupied. Its angle is
    // the closing one, so the mark goes to the last row, n, and not to row i.
    if (previous_target == end && mark[n] != 2) {
      ++stations;
      mark[n] = 2;
      corrected[n] = true;
    }
    previous_target = Cell_Trim(g, i, 2);
    const QString c3 = Cell_Trim(g, i, 3);
    if (!c3.isEmpty()) {
      // Arriving at 40 degrees with an angle of 200 gives 40 + 200 - 180 = 60.
      dir[i] = Normalize_Angle(base + Convert_Dms_To_Rad(Parse_Double(c3)) - Pi);
      last = dir[i];
    }
  }
  const Double t_obs = last;

  // Known minus observed: 120-00-10 against 120-00-00 gives 10 seconds to spread.
  const Long w = Misclosure_Seconds(t_end - t_obs);
  const int summary = Spread_Angle_Misclosure(g, w, stations, n, corrected, correction, dir);

  // Reduction of the rows from the provisional stations.
  const Provisional_Run run = Reduce_Provisional_Rows(
      g, n, mark, dir, t_start, start, s.x, s.y, start_h, [&](int i) { return mark[i] == 1; },
      [&](int i) { return Cell_Trim(g, i, 2) == end; });
  const QStringList& csv = run.csv;
  Double sx, sy, sh;

  Misclosure_Shares m = Closing_On(e, run.computed, run.total, heights);
  const Double closure = Fill_Summary_Row(g, summary, m.length, m.fx, m.fy, m.fh, heights);

  // Adjustment.
  sx = s.x, sy = s.y, sh = start_h;
  Double px = b.x, py = b.y;
  bool leg_reached = false;
  base = t_start;
  for (int i = 1; i <= n; ++i) {
    const Double d = Parse_Double(Cell_Trim(g, i, 15));
    Double direction = dir[i];
    Leg_Share share;
    // Unlike in the closed loop, the closing row is no leg: it sights the foresight, beyond the
    // end point, and takes no share of the position misclosure.
    const bool leg = mark[i] == 1 && d > 0;
    if (mark[i] == 0 || d <= 0) {
      const Double angle = Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, i, 3)));
      // Needs a placed leg, since only then do px, py and sx, sy hold two successive stations.
      // Without the setting the corrected direction of the last leg is the base.
      if (leg_reached && DirectionFromCoords == 1) {
        const Double reference = Round_To_Whole_Second(Calc_Direction_Angle(px, py, sx, sy));
        direction = Normalize_Angle(angle + reference - Pi);
        dir[i] = direction;
      } else {
        direction = Normalize_Angle(base + angle - Pi);
      }
    } else if (mark[i] == 2) {
      base = direction;
    } else {
      share = Take_Leg_Share(m, d);
      if (correction[i] != 0) g.Set_Text(i, 6, QString::number(correction[i]));
      Write_Leg_Share(g, i, share, heights);
      base = direction;
    }
    const QString target = Cell_Trim(g, i, 2);
    // Rows to the foresight get no coordinates; they show the known closing direction instead of
    // the carried one.
    if (target != foresight) {
      Double x = sx + d * std::cos(direction), y = sy + d * std::sin(direction);
      Double h = heights ? sh + Parse_Double(g.Text(i, 5)) : NoHeight;
      if (leg) {
        x += share.cx, y += share.cy;
        if (heights) h += share.ch;
      }
      // Sights to the end point show its known position, so no remainder of the adjustment appears
      // there.
      if (target == end) x = e.x, y = e.y, h = heights ? e.h : NoHeight;
      g.Set_Text(i, 7, Whole_Second_Text(dir[i]));
      g.Set_Text(i, 11, Cell_Number(x));
      g.Set_Text(i, 12, Cell_Number(y));
      g.Set_Text(i, 13, Cell_Number(h));
      // The next rows start from this adjusted point; px, py keep the station before it for the
      // orientation of side sights.
      if (mark[i] == 1 || mark[i] == 2) {
        px = sx, py = sy;
        sx = x, sy = y, sh = h;
        leg_reached = true;
      }
    } else {
      if (correction[i] != 0) g.Set_Text(i, 6, QString::number(correction[i]));
      g.Set_Text(i, 7, Whole_Second_Text(t_end));
    }
  }
  g.Set_Redraw(true);
  g.Set_Row(summary);
  // The observed and the known closing direction are passed where the closed loop passes its angle
  // sum and t0. The start point goes in with its own height, even when heights are off for the
  // run.
  return Finish_Traverse(KindConnecting, start, backsight, end, {s.x, s.y, s.h}, t_start, n, t_obs, t_end,
                         closure, 0, csv);
}

}  // namespace brolvex
