/*
 * Lays out the calculation sheet as lines of text and saves them. Write_Traverse_Sheet joins two
 * sources from the same computation: the summary file supplies the start point, directions and
 * closure, and the grid supplies the sights and the misclosure row. Traverse_Sheet_Lines turns
 * both into opening lines, one line per sight and, for the closing kinds, a closing block. The
 * columns line up only because the blank runs equal the summed widths of the fields they replace,
 * so a changed width has to be carried through all of these places.
 */
#include "traverse/Traverse_Sheet.h"

#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "traverse/Summary_File.h"
#include "traverse/Traverse_Common.h"

namespace brolvex {

namespace {

QString Blanks(int w) { return QString(w, QLatin1Char(' ')); }

// The column headings: with heights shown or not, distances reduced or not.
const QString HeadingHeightsReduced = QStringLiteral("器械点　　視準点　　       水平角　    補正　  方向角　    平面距離   比高   EX  EY  EH    Ｘ座標　　  Ｙ座標　　 標高　　測点");
const QString HeadingHeightsPlain = QStringLiteral("器械点　　視準点　　       水平角　    補正　  方向角　  　水平距離 　比高   EX  EY  EH    Ｘ座標　　  Ｙ座標　　 標高　　測点");
const QString HeadingReduced = QStringLiteral("器械点　　視準点　　       水平角　    補正　  方向角　    平面距離    EX  EY       Ｘ座標　　  Ｙ座標　  　測点");
const QString HeadingPlain = QStringLiteral("器械点　　視準点　　       水平角　    補正　  方向角　  　水平距離  　EX  EY       Ｘ座標　　  Ｙ座標　  　測点");
const QString ReductionText = QStringLiteral("縮尺、投影補正：有      高低角補正：無");

// The angle text of a value in radians.
QString Angle_Text(Double radians) { return Format_Angle_Dms(Convert_To_Dms(1, radians), 0); }

// The blank result has the full width w, so the columns after a missing height stay in place.
QString Metres_Or_Blank(Double x, int w, bool no_height_blank) {
  if (no_height_blank && Is_No_Height(x)) return Blanks(w);
  return Sheet_Right(Format_Decimals(x, 3), w);
}

}  // namespace

// Padding comes before the cut, so one expression serves both cases: with w 4, "AB" gains two
// blanks and "ABCDEF" becomes "ABCD".
QString Sheet_Left(const QString& text, int w) { return (text + Blanks(w)).left(w); }

QString Sheet_Right(const QString& text, int w) {
  // A nine-character "12345.678" in a column of 8 gives eight asterisks. The test also keeps the
  // blank count below from going negative.
  if (text.size() > w) return QString(w, QLatin1Char('*'));
  return Blanks(w - static_cast<int>(text.size())) + text;
}

QStringList Traverse_Sheet_Lines(const Screen_Grid& g, const Traverse_Sheet_Options& o, const Traverse_Summary& s,
                                 const QDateTime& now) {
  const Byte kind = o.kind;
  const bool heights = o.heights;
  QStringList out;
  out << Traverse_Sheet_Title(kind) + Blanks(84) + now.toString(QStringLiteral("yyyy/MM/dd")) + Blanks(3) +
             now.toString(QStringLiteral("H:mm:ss"));
  out << QStringLiteral("路線名： ") + o.route_name;
  out << QString();
  out << (heights ? (o.reduced ? HeadingHeightsReduced : HeadingHeightsPlain) : (o.reduced ? HeadingReduced : HeadingPlain));
  out << QString();

  // Covers the fields from distance to EH that the opening line lacks: 9 + 8 + 4 + 4 + 4 = 29 with
  // heights, 9 + 2 + 4 + 4 + 4 = 23 without.
  const QString gap = Blanks(heights ? 29 : 23);
  const QString start_xyh = Sheet_Right(Format_Decimals(s.x, 3), 12) + Sheet_Right(Format_Decimals(s.y, 3), 12) +
                            (heights ? Metres_Or_Blank(s.h, 9, true) : Blanks(1)) + Blanks(2) +
                            Sheet_Left(s.name1, 11);
  if (kind == KindTwoPoint) {
    // No direction is known at the start, so blanks replace target, angle, correction, direction
    // and gap: 11 + 16 + 4 + 16 + 29 = 76, or 70 with the shorter gap.
    out << Sheet_Left(s.name1, 11) + Blanks(heights ? 76 : 70) + start_xyh;
  } else if (kind == KindClosed) {
    out << Sheet_Left(s.name1, 11) + Sheet_Left(s.name2, 11) + Blanks(20) +
               Sheet_Right(Angle_Text(Normalize_Angle(s.value3)), 13) + Blanks(29);
    // Row 0 lies above the sights, which begin at row 1; for the closed kind its column 14
    // supplies the angle of this second opening line.
    const QString row0 = Cell_Trim(g, 0, 14);
    out << Blanks(11) + Sheet_Left(s.name3, 11) + (row0.isEmpty() ? Blanks(16) : Sheet_Right(row0, 13)) + Blanks(4) +
               Sheet_Right(Angle_Text(Normalize_Angle(s.direction + Pi)), 13) + gap + start_xyh;
  } else {
    // Adding Pi prints the opposite of the stored direction: 30 degrees becomes 210.
    out << Sheet_Left(s.name1, 11) + Sheet_Left(s.name2, 11) + Blanks(20) +
               Sheet_Right(Angle_Text(Normalize_Angle(s.direction + Pi)), 13) + gap + start_xyh;
  }

  const QString start_name = Trim_Blanks(s.name1);
  // The row count comes from the summary file, so the grid size is tested as well to keep the
  // reads inside the table.
  for (Long i = 1; i <= s.rows && i < g.Rows(); ++i) {
    const int r = static_cast<int>(i);
    // The opening lines already name the start point, so its rows leave the station column blank.
    const QString station = Cell_Trim(g, r, 1) == start_name ? Blanks(11) : Sheet_Left(g.Text(r, 1), 11);
    // A named station without a target ends the list. Rows of the start point do not trigger this,
    // their station text being blank by now.
    if (Cell_Trim(g, r, 2).isEmpty() && !Trim_Blanks(station).isEmpty()) break;
    const QString angle = Cell_Trim(g, r, 14);
    // An empty angle also suppresses the direction from column 7. Row 1 of a two-point traverse is
    // such a case, as its calculation empties column 14.
    QString line = station + Sheet_Left(g.Text(r, 2), 11) + (angle.isEmpty() ? Blanks(16) : Sheet_Right(angle, 13)) +
                   Sheet_Right(g.Text(r, 6), 4) + (angle.isEmpty() ? Blanks(16) : Sheet_Right(g.Text(r, 7), 13));
    // The closing sight to the foresight has an angle and a direction but no distance or
    // coordinates. The blanks span both groups: 29 + 33 = 62 with heights, 23 + 25 = 48 without.
    if (kind == KindConnecting && i == s.rows) {
      out << line + Blanks(heights ? 62 : 48) + Blanks(2) + Sheet_Left(g.Text(r, 2), 11);
      continue;
    }
    const Double reduced = Parse_Double(g.Text(r, 15));
    line += reduced != 0 ? Sheet_Right(Format_Decimals(reduced, 3), 9) : Blanks(9);
    line += heights ? Sheet_Right(Cell_Trim(g, r, 5), 8) : Blanks(2);
    line += Sheet_Right(g.Text(r, 8), 4) + Sheet_Right(g.Text(r, 9), 4) + (heights ? Sheet_Right(g.Text(r, 10), 4) : Blanks(4));
    const QString c15 = Cell_Trim(g, r, 15);
    // A row without a reduced distance gets no coordinates, whatever columns 11 to 13 hold.
    if (!c15.isEmpty() && c15 != QStringLiteral("0")) {
      line += Sheet_Right(Format_Decimals(Parse_Double(g.Text(r, 11)), 3), 12) +
              Sheet_Right(Format_Decimals(Parse_Double(g.Text(r, 12)), 3), 12) +
              (heights ? Metres_Or_Blank(Parse_Double(g.Text(r, 13)), 9, true) : Blanks(1));
    } else {
      // Same width as the coordinates it replaces: 12 + 12 + 9 = 33 with heights, 12 + 12 + 1 = 25
      // without.
      line += Blanks(heights ? 33 : 25);
    }
    out << line + Blanks(2) + Sheet_Left(g.Text(r, 2), 11);
  }

  if (kind >= KindConnecting) {
    // The summary row is the last one of the grid, beyond the rows listed above.
    const int last = g.Rows() - 1;
    const auto cell = [&g, last](int c) { return g.Text(last, c); };
    const QString closure = Format_Decimals(s.closure, 7);
    const QString reduction = o.reduced ? Blanks(8) + ReductionText : QString();
    // The scale factor is printed only when distances were reduced with entered values.
    const QString scale = o.reduced && o.use_input ? Blanks(8) + QStringLiteral("縮尺係数：") + Format_Decimals(o.scale_factor, 6) : QString();
    QString h_tail;
    if (o.reduced) {
      // Entered values show the mean elevation as well; otherwise only the geoid height is given.
      h_tail = o.use_input ? Blanks(8) + QStringLiteral("平均標高：") + Format_Decimals(o.mean_elevation, 3) + Blanks(8) +
                                 QStringLiteral("ジオイド  ：") + Format_Decimals(o.geoid_height, 3)
                           : Blanks(32) + QStringLiteral("ジオイド  ：") + Format_Decimals(o.geoid_height, 3);
    }
    out << QString();
    if (kind == KindConnecting || kind == KindClosed) {
      out << Blanks(10) + (kind == KindConnecting ? QStringLiteral("観測方向角　") : QStringLiteral("測角合計　　")) +
                 Sheet_Right(Angle_Text(s.value1), 13) + Blanks(11) + QStringLiteral("距離合計　") + Sheet_Right(cell(4), 8) +
                 Blanks(8) + QStringLiteral("閉合距離　") + closure + Blanks(5) + QStringLiteral("実測精度　") + cell(12);
      // The closed kind has no known direction to compare with, so blanks fill the left part of
      // the line.
      out << (kind == KindConnecting ? Blanks(10) + QStringLiteral("既知方向角　") + Sheet_Right(Angle_Text(s.value2), 13)
                                     : Blanks(38)) +
                 Blanks(11) + QStringLiteral("閉合差Ｘ　") + Sheet_Right(cell(8), 8) + reduction;
      out << Blanks(10) + QStringLiteral("測角誤差　") + Blanks(12) + Sheet_Right(Trim_Blanks(cell(6)), 4) + QStringLiteral("″") +
                 Blanks(11) + QStringLiteral("閉合差Ｙ　") + Sheet_Right(cell(9), 8) + scale;
    } else {
      // Without an angle part, 49 blanks stand for the 38 + 11 used above, which keeps the
      // distance column in the same place.
      out << Blanks(49) + QStringLiteral("距離合計　") + Sheet_Right(cell(4), 8) + Blanks(8) + QStringLiteral("閉合距離　") +
                 closure + Blanks(5) + QStringLiteral("実測精度　") + cell(12);
      out << Blanks(49) + QStringLiteral("閉合差Ｘ　") + Sheet_Right(cell(8), 8) + reduction;
      out << Blanks(49) + QStringLiteral("閉合差Ｙ　") + Sheet_Right(cell(9), 8) + scale;
    }
    out << Blanks(49) + QStringLiteral("閉合差Ｈ　") + Sheet_Right(cell(10), 8) + h_tail;
  }
  return out;
}

bool Write_Traverse_Sheet(Screen_Grid& g, const Traverse_Sheet_Options& o, const QString& sheet_path) {
  const auto summary = Read_Takaku_Keisan();
  // Leaves before redrawing is switched off, so the grid needs no restoring.
  if (!summary) return false;
  g.Set_Redraw(false);
  const bool saved = Save_Cp932_Lines(sheet_path, Traverse_Sheet_Lines(g, o, *summary, Clock().Now()));
  g.Set_Redraw(true);
  return saved;
}

// The flags are globals that count as set only at exactly 1. TraverseSheetHeights must already
// hold the user's answer when this is called.
Traverse_Sheet_Options Sheet_Options_From_Settings(Byte kind, const QString& route_name) {
  Traverse_Sheet_Options o;
  o.kind = kind;
  o.route_name = route_name;
  o.heights = TraverseSheetHeights == 1;
  o.reduced = TraverseDistCorrect == 1;
  o.use_input = ReductionUseInput == 1;
  o.scale_factor = ScaleFactor;
  o.mean_elevation = MeanElevation;
  o.geoid_height = GeoidHeight;
  return o;
}

}  // namespace brolvex
