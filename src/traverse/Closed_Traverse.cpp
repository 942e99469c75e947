// The closed traverse: a loop that leaves a known start point, oriented on
// its backsight, and comes back to it. The angular condition is tested by
// carrying the direction around the loop to the closing sight (whatever the
// sense of travel); the misclosure is spread over the stations in whole
// seconds, then the position and height closure on the start point over the
// legs in proportion to their lengths.
#include <cmath>

#include "core/Geometry.h"
#include "core/Genba.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "platform/Messages.h"
#include "core/State.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

namespace {
// The lines of the start station's group: from the first D line to the second.
QStringList Start_Group(const QStringList& route) {
  // Lines before the first D line are left out, that D line itself is kept, and the second one
  // ends the group without being added.
  QStringList group;
  int d_lines = 0;
  for (const QString& line : route) {
    if (line.startsWith(QLatin1Char('D')) && ++d_lines == 2) break;
    if (d_lines == 1) group << line;
  }
  return group;
}
}  // namespace

// The first F line of the start station is the reference for the others. With readings of 10
// degrees there, 100 to `end` and 220 to `second`, the results are 90 degrees for backsight_to_end
// and 120 for the angle from `end` to `second`. If `end` is not sighted, backsight_to_end keeps
// the caller's value.
void Read_Closed_Start_Angles(const QStringList& route, const QString& end, QString& second,
                              Double& backsight_to_end, Double& end_to_second_dms) {
  second.clear();
  int d_lines = 0;
  for (const QString& line : route) {
    if (line.startsWith(QLatin1Char('D')) && ++d_lines == 2) {
      // The second D line names the next station of the loop; with only one D line `second` stays
      // empty.
      second = Name_Of(line.split(QLatin1Char(',')), 1);
      break;
    }
  }
  bool first = true, end_met = false, second_met = false;
  Double r0 = 0, a_second = 0;
  for (const QString& line : Start_Group(route)) {
    if (!line.startsWith(QLatin1Char('F'))) continue;
    const QStringList f = line.split(QLatin1Char(','));
    const Double reading = Convert_Dms_To_Rad(Parse_Double(Field_Of(f, 5)));
    if (first) {
      r0 = reading;
      first = false;
      continue;
    }
    const Double a = Normalize_Angle(reading - r0);
    const QString target = Name_Of(f, 1);
    if (target == end) {
      backsight_to_end = a;
      end_met = true;
    }
    if (target == second) {
      a_second = a;
      second_met = true;
    }
    if (end_met && second_met) break;
  }
  end_to_second_dms = Whole_Second_Dms(Normalize_Angle(a_second - backsight_to_end));
}

bool Calc_Closed_Traverse(Screen_Grid& g, const QString& start, const QString& backsight, const QString& end,
                          Double backsight_to_end, const QStringList& route) {
  const Known_Point a = Known_Point_At(StationIndex), bs = Known_Point_At(BacksightIndex);
  // The loop closes on its own start point, so that point's height alone decides whether heights
  // are computed.
  const bool heights = !Is_No_Height(a.h);
  const Double start_h = heights ? a.h : NoHeight;
  const Double t_bs = Calc_Direction_Angle(bs.x, bs.y, a.x, a.y);
  // This is the direction from the last station back to the start, and it serves as both opening
  // and closing direction. If the backsight lies at 0 degrees and `end` at 90, t_bs is 180 and t0
  // is 270.
  const Double t0_raw = Normalize_Angle(t_bs + backsight_to_end);
  const Double t0 = RoundDirection1Sec == 1 ? Round_To_Whole_Second(t0_raw) : t0_raw;
  const Double t_known = Calc_Direction_Angle(a.x, a.y, bs.x, bs.y);
  const int n = g.Rows() - 1;
  // Refused before redrawing is switched off, so this exit leaves the grid as it was.
  if (n <= 0) {
    Tell_Refusal(QStringLiteral("路線が作成出来ませんでした。"));
    return false;
  }
  g.Set_Redraw(false);
  std::vector<int> mark(n + 2, 0);
  std::vector<Long> correction(n + 2, 0);
  std::vector<bool> corrected(n + 2, false);
  std::vector<Double> dir(n + 2, 0);

  // Marks and the carried directions. Only the last row, the closing sight,
  // closes on the start point: a side sight of it elsewhere stays a side sight.
  QString current = start;
  Double base = t0, last = t0, last_angle = 0, angle_sum = 0;
  int stations = 0;
  for (int i = 1; i <= n; ++i) {
    const QString c1 = Cell_Trim(g, i, 1);
    // A new name in column 1 means that the row above was the sight to this station. That row is
    // marked as a leg, and its direction becomes the base for the new station's angles. The leg
    // must therefore be the last row of its station.
    if (!c1.isEmpty() && c1 != current) {
      ++stations;
      mark[i - 1] = 1;
      corrected[i - 1] = true;
      angle_sum += last_angle;
      base = last;
      current = c1;
    }
    const QString c3 = Cell_Trim(g, i, 3);
    if (!c3.isEmpty()) {
      last_angle = Convert_Dms_To_Rad(Parse_Double(c3));
      // The base points towards the station, hence the half turn: arriving at 270 degrees with an
      // angle of 120 gives 270 + 120 - 180 = 210.
      dir[i] = Normalize_Angle(base + last_angle - Pi);
      last = dir[i];
    }
    if (i == n && Cell_Trim(g, i, 2) == start) {
      ++stations;
      mark[i] = 2;
      corrected[i] = true;
      angle_sum += last_angle;
    }
  }

  // Known minus carried: with t0 at 270-00-00 and a carried direction of 269-59-48 the difference
  // is 12 seconds.
  const Long w = Misclosure_Seconds(t0 - last);
  const int summary = Spread_Angle_Misclosure(g, w, stations, n, corrected, correction, dir);

  // The closing row (mark 2) is measured like a leg, so the first test accepts both marks and only
  // the second singles it out.
  const Provisional_Run run = Reduce_Provisional_Rows(
      g, n, mark, dir, t_bs, start, a.x, a.y, start_h, [&](int i) { return mark[i] != 0; },
      [&](int i) { return mark[i] == 2; });
  const QStringList& csv = run.csv;
  Double sx, sy, sh;

  Misclosure_Shares m = Closing_On(a, run.computed, run.total, heights);
  const Double closure = Fill_Summary_Row(g, summary, m.length, m.fx, m.fy, m.fh, heights);

  sx = a.x, sy = a.y, sh = start_h;
  Double px = 0, py = 0;
  bool leg_reached = false;
  // In this pass side sights ahead of the first leg are turned from the backsight, whereas the
  // first pass started from t0.
  base = t_bs;
  for (int i = 1; i <= n; ++i) {
    const Double d = Parse_Double(Cell_Trim(g, i, 15));
    Double direction = dir[i];
    Leg_Share share;
    const bool leg = mark[i] != 0 && d > 0;
    if (!leg) {
      const Double angle = Convert_Dms_To_Rad(Parse_Double(Cell_Trim(g, i, 3)));
      // Once a leg has been placed, the setting lets side sights be oriented by the adjusted
      // coordinates of the previous and the current station. Otherwise they hang on the corrected
      // direction of the last leg.
      if (leg_reached && DirectionFromCoords == 1) {
        direction = Normalize_Angle(angle + Round_To_Whole_Second(Calc_Direction_Angle(px, py, sx, sy)) - Pi);
        dir[i] = direction;
      } else {
        direction = Normalize_Angle(base + angle - Pi);
      }
    } else {
      share = Take_Leg_Share(m, d);
      if (correction[i] != 0) g.Set_Text(i, 6, QString::number(correction[i]));
      Write_Leg_Share(g, i, share, heights);
      base = direction;
    }
    Double x = sx + d * std::cos(direction), y = sy + d * std::sin(direction);
    Double h = heights ? sh + Parse_Double(g.Text(i, 5)) : NoHeight;
    // Only legs take a share of the misclosure; side sights start from a station that is already
    // adjusted.
    if (leg) {
      x += share.cx, y += share.cy;
      if (heights) h += share.ch;
    }
    g.Set_Text(i, 7, Whole_Second_Text(direction));
    g.Set_Text(i, 11, Cell_Number(x));
    g.Set_Text(i, 12, Cell_Number(y));
    g.Set_Text(i, 13, Cell_Number(h));
    // A marked row moves the occupied station to the point just computed, after its cells are
    // written. Side sights leave it where it is.
    if (mark[i] != 0) {
      px = sx, py = sy;
      sx = x, sy = y, sh = h;
      leg_reached = true;
    }
  }
  g.Set_Redraw(true);
  g.Set_Row(summary);
  const bool saved = Finish_Traverse(KindClosed, start, backsight, end, a, t0_raw, n, angle_sum, t0, closure,
                                     t_known, csv);

  // The start station's rows show their circle readings; its side sights
  // the known backsight direction turned by their reading from the backsight.
  const QStringList group = Start_Group(route);
  // The start station's rows end before the next name in column 1, or at n when there is none.
  int first_station_row_end = n + 1;
  for (int i = 2; i <= n; ++i) {
    if (!Cell_Trim(g, i, 1).isEmpty()) {
      first_station_row_end = i;
      break;
    }
  }
  Double r0 = 0;
  bool first = true;
  for (const QString& line : group) {
    if (!line.startsWith(QLatin1Char('F'))) continue;
    const QStringList f = line.split(QLatin1Char(','));
    const QString t = Field_Of(f, 5);
    const Double reading = Convert_Dms_To_Rad(Parse_Double(t));
    if (first) r0 = reading, first = false;
    const QString target = Name_Of(f, 1);
    const QString degrees = Whole_Second_Text(Normalize_Angle(reading));
    // The sight to the last station goes to row 0. From here on column 3 holds circle readings
    // instead of angles, which is why the adjustment above, which reads angles there, has to be
    // finished.
    if (target == end) {
      g.Set_Text(0, 3, t);
      g.Set_Text(0, 14, degrees);
    }
    for (int i = 1; i < first_station_row_end; ++i) {
      if (Cell_Trim(g, i, 2) == target) {
        g.Set_Text(i, 3, t);
        g.Set_Text(i, 14, degrees);
        break;
      }
    }
  }
  const QString second = first_station_row_end <= n ? Cell_Trim(g, first_station_row_end, 1) : QString();
  for (int i = 1; i <= n; ++i) {
    // Stops at the sight to the second station, so the leg keeps its adjusted direction.
    if (Cell_Trim(g, i, 2) == second || (i > 1 && !Cell_Trim(g, i, 1).isEmpty())) break;
    const QString c3 = Cell_Trim(g, i, 3);
    // With a reading of 130 degrees, r0 at 10 and the backsight at 50, the side sight points to
    // 130 - 10 + 50 = 170.
    if (!c3.isEmpty())
      g.Set_Text(i, 7, Whole_Second_Text(Normalize_Angle(Convert_Dms_To_Rad(Parse_Double(c3)) - r0 + t_known)));
  }
  return saved;
}

}  // namespace brolvex
