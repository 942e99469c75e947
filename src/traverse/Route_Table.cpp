/*
 * Turns the laid-out route into rows of angles and distances, and finds the known points a
 * traverse kind needs. Make_Traverse_Grid walks the lines once, carrying the instrument height and
 * backsight reading of the current station from line to line, so it depends on the order
 * Write_Route_Station gives each group. Check_Known_Points leaves its result in global indices,
 * which the computations then use to fetch coordinates.
 */
#include "traverse/Route_Table.h"

#include <cmath>

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/Messages.h"
#include "traverse/Sight_Reduction.h"
#include "traverse/Traverse_Common.h"

namespace brolvex {

void Clear_Route_Table(Screen_Grid& grid) {
  grid.Set_Rows(1);
  grid.Set_Cols(RouteTableCols);
  for (int c = 0; c < RouteTableCols; ++c) grid.Set_Text(0, c, QString());
}

void Make_Traverse_Grid(Screen_Grid& grid, Byte kind, const QStringList& route, const QString& end_name,
                        const QString& second_name, Double end_to_second_dms) {
  Clear_Route_Table(grid);
  grid.Set_Redraw(false);
  // `sight` counts the sights of the current group, backsight included; `row` stays 0 until the
  // first D line, which makes stray sights before it ignorable.
  int station = 0, sight = 0, row = 0;
  Double ih = 0, reference = 0;
  for (const QString& line : route) {
    const QStringList f = line.split(QLatin1Char(','));
    if (line.startsWith(QLatin1Char('D'))) {
      sight = 0;
      ++station;
      ih = Parse_Double(Field_Of(f, 3));
      row = grid.Rows();
      grid.Set_Rows(row + 1);
      grid.Set_Text(row, 1, Name_Of(f, 1));
      continue;
    }
    if (!line.startsWith(QLatin1Char('F')) || row == 0) continue;
    const QString target = Name_Of(f, 1);
    const Double reading = Convert_Dms_To_Rad(Parse_Double(Field_Of(f, 5)));
    // The first sight of the group is the backsight: its reading becomes the zero for the angles
    // that follow, and it gets no row.
    if (sight == 0) {
      reference = reading;
      ++sight;
      continue;
    }
    const bool closed_start = kind == KindClosed && station == 1;
    // Skipped without counting, so the next sight still fills the row opened by the D line.
    if (closed_start && target == end_name) continue;
    // The D line already opened a row for the first target. For D, backsight, A, B the station and
    // A share row 1, and B opens row 2.
    if (sight >= 2) {
      row = grid.Rows();
      grid.Set_Rows(row + 1);
    }
    grid.Set_Text(row, 2, target);
    grid.Set_Text(row, 20, Field_Of(f, 2));
    // The closed start's sights keep the backsight subtracted like every
    // other station's, so that its side sights are oriented on the known
    // backsight direction whatever the circle read there.
    Double angle = 0;
    if (closed_start && target == second_name) {
      angle = end_to_second_dms;
    } else {
      // The difference can be negative: 10° read against a backsight of 350° gives -340°, the same
      // direction as 20°.
      angle = Convert_To_Dms(0, Round_Angle_Unit(Normalize_Angle(reading - reference), 1));
    }
    grid.Set_Text(row, 3, Format_Decimals(angle, 4));
    grid.Set_Text(row, 14, Format_Angle_Dms(angle, 0));
    const Double z = Convert_Dms_To_Rad(Parse_Double(Field_Of(f, 6)));
    const Double sd = Mean_Slope_Distance(f);
    const Double fh = Parse_Double(Field_Of(f, 3));
    // The vertical reading counts from the zenith, so the cosine gives the rise and the sine the
    // horizontal part. At 90° with 50 m, instrument 1.500 and target 1.200, the height difference
    // is 0.300 and the distance 50.000.
    const Double dh = Round_Decimals(std::cos(z) * sd + ih - fh, 3);
    const Double hd = Round_Decimals(std::sin(z) * sd, 3);
    // A sight with angles only comes out as 0 and leaves its distance and height cells empty; it
    // still keeps its row and angle.
    if (hd != 0) {
      grid.Set_Text(row, 4, Format_Decimals(hd, 3));
      grid.Set_Text(row, 5, Format_Decimals(dh, 3));
      grid.Set_Text(row, 16, Format_Decimals(ih, 3));
      grid.Set_Text(row, 17, Format_Decimals(fh, 3));
      grid.Set_Text(row, 18, Format_Decimals(sd, 3));
      grid.Set_Text(row, 19, Field_Of(f, 6));
    }
    ++sight;
  }
  grid.Set_Redraw(true);
}

bool Check_Known_Points(Byte kind, const QString& start, const QString& backsight, const QString& end,
                        const QString& foresight) {
  // Cleared first, so that a point not found reads as 0 and not as the index of an earlier
  // traverse. Points count from 1, which leaves 0 free for this.
  StationIndex = BacksightIndex = TargetIndex = Target2Index = 0;
  const bool wants_backsight = kind != KindTwoPoint;
  const bool wants_end = kind == KindConnecting || kind == KindTwoPoint || kind == KindThreePoint;
  const bool wants_foresight = kind == KindConnecting;
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == KindDeleted) continue;
    // Only the stored names are trimmed here; the names passed in must already be.
    const QString name = Trim_Blanks(PointName[i]);
    if (name == start) StationIndex = i;
    if (wants_backsight && name == backsight) BacksightIndex = i;
    if (wants_end && name == end) TargetIndex = i;
    if (wants_foresight && name == foresight) Target2Index = i;
  }
  QString missing;
  // One message at a time, in the order start, backsight, end, foresight; points the kind does not
  // use are never asked for.
  if (StationIndex == 0) missing = QStringLiteral("始点の座標がありません。");
  else if (wants_backsight && BacksightIndex == 0) missing = QStringLiteral("後視点の座標がありません。");
  else if (wants_end && TargetIndex == 0) missing = QStringLiteral("終点の座標がありません。");
  else if (wants_foresight && Target2Index == 0) missing = QStringLiteral("前視点の座標がありません。");
  if (missing.isEmpty()) return true;
  Show_Message(missing);
  return false;
}

}  // namespace brolvex
