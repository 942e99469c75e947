/*
 * Moves points between coordinate files in CP932 text and the point arrays of the open site, which
 * are numbered from 1 to PointCount. On the way in, Load_Coordinate_File picks a reader by
 * extension, refreshes the extents and redraws; for files other than CSV it also drops the lots
 * and the selection. On the way out, Get_Selected_Points turns the state of the screen into point
 * numbers, the Build functions turn numbers into lines without touching a file, and the Save
 * functions check the coordinate limit before they write.
 */
#include "exchange/Coordinate_Files.h"

#include <QFileInfo>

#include "core/Genba.h"
#include "core/Kvt_Records.h"
#include "core/Main_Screen.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Services.h"
#include "core/Sound.h"
#include "core/State.h"
#include "core/Text.h"
#include "exchange/Sima_File.h"
#include "plan/PlanState.h"
#include "platform/Paths.h"
#include "platform/Read_Limits.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Progress.h"
#include "platform/Messages.h"

namespace brolvex {
namespace {

const QString Comma = QStringLiteral(",");
const QString Stx = QString(QChar(2));
const QString Etx = QString(QChar(3)) + QStringLiteral("00000");
// cmdSetuzoku's back colour while the range polygon is drawn (light yellow).
constexpr Long RangeBackColor = 8454143;

// Used for the SD records: 12.34567 is written as 12.346. The CSV lines write their values without
// this rounding.
QString Rounded(Double v) { return General_Number_Text(Round_Decimals(v, 3)); }

// The closing comma opens the memo field: Build_Crd_Lines appends the memo after it,
// Build_Crd_Selected_Lines leaves the field empty.
QString Crd_Record(Long i) {
  return QStringLiteral("E30KI,") + PointName[i] + Comma + Rounded(PointX[i]) + Comma + Rounded(PointY[i]) + Comma +
         Rounded(PointH[i]) + Comma;
}

QString Crd_Header(int count, const QDateTime& now) {
  return QStringLiteral("A00NM,1,") + TsName + Comma + now.toString(QStringLiteral("yyyy/MM/dd")) + Comma +
         now.toString(QStringLiteral("H:mm:ss")) + QStringLiteral(",11311,") + QString::number(count);
}

bool Valid_Index(Long i) { return i >= 1 && i <= PointCount; }

}  // namespace

Csv_Read_Result Read_Csv_Lines(const QStringList& lines) {
  Csv_Read_Result r;
  r.opened = true;
  // Names are matched only against points present before the load. Two lines that share a new name
  // are therefore both appended, instead of the second overwriting the first.
  const Long entry_count = PointCount;
  int blank_names = 0;
  Long number = 0;
  for (const QString& line : lines) {
    // Counted before any check, so that the reported numbers are the line numbers of the file,
    // blank lines included.
    ++number;
    if (Trim_Blanks(line).isEmpty()) {
      ++r.lines_skipped;
      continue;
    }
    const auto skip = [&] {
      ++r.lines_skipped;
      r.named_skips.push_back(number);
    };
    // Two commas are added so that height and memo may be left out: "A,1,2" splits into five
    // fields, the last two empty, while "A,1" gives only four and is skipped.
    const QStringList f = (line + QStringLiteral(",,")).split(u',');
    // A point needs its name, X and Y: anything shorter is no point; nor is
    // a line of the file damaged by a control character.
    if (f.size() < 5 || r.full || Has_Control_Character(line)) {
      skip();
      continue;
    }
    bool too_far = false;
    const auto x = Record_Coordinate(f[1], too_far), y = Record_Coordinate(f[2], too_far);
    // An empty height is allowed and becomes NoHeight; a height that holds text but cannot be read
    // refuses the whole line, as a bad X or Y does.
    const auto h = Trim_Blanks(f[3]).isEmpty() ? std::optional<Double>(NoHeight) : Record_Coordinate(f[3], too_far);
    if (!x || !y || !h) {
      skip();
      if (too_far) r.far_skips.push_back(number);
      continue;
    }
    QString name = Trim_Blanks(f[0]);
    // The counter moves only for nameless lines whose numbers were read, so skipped lines leave no
    // gap: ",1,2" and ",3,4" become "*1" and "*2". A "*1" already in the site is overwritten like
    // any other name.
    if (name.isEmpty()) name = QStringLiteral("*") + QString::number(++blank_names);
    const Long found = entry_count > 0 ? Find_Point_By_Name_Upto(name, entry_count) : 0;
    if (found > 0) {
      // The file holds neither stake height nor chainage, so the point's own values are passed
      // back in.
      Overwrite_Point(found, Trim_At_Nul(name), *x, *y, *h, PointStakeHeight[found], PointChainage[found]);
    } else {
      if (!Append_Point(KindSima, name, *x, *y, *h, 0, 0)) {
        r.full = true;
        skip();
        continue;
      }
      // The point just appended is the last one, so its memo belongs at PointCount.
      PointMemo[PointCount] = Trim_Blanks(f[4]);
    }
    ++r.points_read;
  }
  return r;
}

Csv_Read_Result Read_Csv_File(const QString& path) {
  QString why;
  const auto bytes = Read_Outside_File(path, Read_Kind::Points, &why);
  if (!bytes) {
    // A missing file changes nothing and says nothing; anything else in its place is told.
    if (Path_Taken(path)) Show_Message(why);
    // The empty result has opened false, which tells Load_Coordinate_File to leave the site alone.
    return {};
  }
  Csv_Read_Result r = Read_Csv_Lines(Split_Lines(From_Cp932(*bytes)));
  // Tested on the raw bytes, since the decoded text no longer shows which encoding the file had.
  r.other_code_page = Is_Utf8_Beyond_Ascii(*bytes);
  Tell_Points_Read(r.points_read, {r.named_skips, r.far_skips, {}, r.other_code_page}, r.full);
  return r;
}

QStringList Build_Csv_Lines(std::span<const Long> indices) {
  QStringList out;
  for (Long i : indices)
    if (Valid_Index(i))
      out << PointName[i] + Comma + General_Number_Text(PointX[i]) + Comma + General_Number_Text(PointY[i]) + Comma +
                 General_Number_Text(PointH[i]) + Comma + Trim_Blanks(PointMemo[i]);
  return out;
}

// The coordinate files refuse a point beyond the limit their readers keep
// (Points_Within_Limit_Or_Told), so that what they write reads back.
bool Save_Csv_File(const QString& path, std::span<const Long> indices) {
  if (!Points_Within_Limit_Or_Told(indices)) return false;
  return Save_Cp932_Lines(path, Build_Csv_Lines(indices));
}

QStringList Build_Crd_Selected_Lines(std::span<const Long> indices, const QDateTime& now) {
  QStringList records;
  for (Long i : indices)
    if (Valid_Index(i)) records << Crd_Record(i);
  // The header needs the number of records, so they are built first; a point number outside the
  // list is neither written nor counted.
  QStringList out{Stx, Crd_Header(int(records.size()), now)};
  out << records << Etx;
  return out;
}

QStringList Build_Crd_Lines(const Export_Options& options, const QDateTime& now) {
  QStringList records;
  Reset_Progress();
  for (Long i = 1; i <= PointCount; ++i) {
    if (PointKind[i] == KindDeleted) continue;
    Show_Progress_Count(i);
    if (Is_Point_Kind_Selected(i, options)) records << Crd_Record(i) + Trim_Blanks(PointMemo[i]);
  }
  // The header counts the records that follow, so that a reader that trusts
  // it finds them all and no more.
  QStringList out{Stx, Crd_Header(int(records.size()), now)};
  if (!Trim_Blanks(JobName).isEmpty()) out << QStringLiteral("B00NM,") + JobName + QStringLiteral(",3,2111,0.000");
  out << records << Etx;
  return out;
}

bool Save_Crd_Selected(const QString& path, std::span<const Long> indices) {
  if (!Points_Within_Limit_Or_Told(indices)) return false;
  return Save_Cp932_Lines(path, Build_Crd_Selected_Lines(indices, Clock().Now()));
}

bool Save_Crd_File(const QString& path, const Export_Options& options) {
  if (!Points_Within_Limit_Or_Told(Points_Chosen_By_Kind(options))) return false;
  return Save_Cp932_Lines(path, Build_Crd_Lines(options, Clock().Now()));
}

QString Kvt_Coordinate_Line(Long i) { return Kvt_G_Line(Kvt_Point{PointName[i], PointX[i], PointY[i], PointH[i]}); }

QStringList Build_Kvt_Coordinate_Lines(std::span<const Long> indices) {
  QStringList out{Kvt_A_Line()};
  for (Long i : indices)
    if (Valid_Index(i)) out << Kvt_Coordinate_Line(i);
  out << Kvt_Z_Line();
  return out;
}

bool Save_Kvt_Coordinates(const QString& path, std::span<const Long> indices) {
  if (!Points_Within_Limit_Or_Told(indices)) return false;
  return Save_Cp932_Lines(path, Build_Kvt_Coordinate_Lines(indices));
}

// Case is ignored and only the last suffix counts: "a.csv.SIM" gives 1, and a name without a
// suffix gives 6. Load_Coordinate_File converts the values other than 99 to Coordinate_File_Kind,
// so they must agree with that type.
Byte Coordinate_File_Code(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext == u"SIM") return 1;
  if (ext == u"KVT") return 7;
  if (ext == u"CSV") return 99;
  return 6;
}

std::vector<Long> Get_Selected_Points(Main_Screen& screen, const Outside_Test& outside) {
  std::vector<Long> out;
  const QString caption = screen.Control(u"cmdTouroku").Text();
  const bool all = caption == u"全点(F5)";
  // Only the caption for all points works without a selection; otherwise an empty selection ends
  // here, before the hourglass is set.
  if (!all && SelectedCount == 0) return out;
  Set_Hourglass(1);
  // The range is tested before "all": with the range colour on the button, the polygon decides
  // even if the caption names all points, and a polygon without vertices then gives no point.
  if (screen.Control(u"cmdSetuzoku").BackColor() == RangeBackColor || caption == u"範囲(F5)") {
    std::vector<Double> px, py;
    for (Long k = 1; k <= SelectedCount && size_t(k) < PolygonX.size(); ++k) {
      px.push_back(PolygonX[size_t(k)]);
      py.push_back(PolygonY[size_t(k)]);
    }
    if (!px.empty()) {
      // The ring is closed by repeating its first vertex, so three vertices reach the outside test
      // as four entries.
      px.push_back(px.front());
      py.push_back(py.front());
      for (Long i = 1; i <= PointCount; ++i)
        if (PointKind[i] != KindDeleted && !outside(PointX[i], PointY[i], px, py)) out.push_back(i);
    }
  } else if (all) {
    for (Long i = 1; i <= PointCount; ++i)
      if (PointKind[i] != KindDeleted) out.push_back(i);
  } else {
    for (Long k = 1; k <= SelectedCount; ++k)
      if (Valid_Index(SelectedPoint[size_t(k)])) out.push_back(SelectedPoint[size_t(k)]);
  }
  Set_Hourglass(0);
  return out;
}

void Draw_Point_Selection(Main_Screen& screen) {
  if (SelectedCount == 0) return;
  Screen_Plan& plan = screen.Plan();
  const bool range = (screen.Control(u"cmdSetuzoku").BackColor() == RangeBackColor && WorkMode == ModeRenameDelete) ||
                     screen.Control(u"cmdTouroku").Text() == u"範囲(F5)";
  constexpr Long Red = 255;
  if (range) {
    for (Long k = 1; k <= SelectedCount && size_t(k) < PolygonX.size(); ++k) {
      plan.Draw_Point_Circle(PolygonX[size_t(k)], PolygonY[size_t(k)], 8, Red);
      // Each line runs from the vertex before, so three vertices give three circles and two lines;
      // the closing side is not drawn.
      if (k > 1)
        plan.Draw_Line_Clipped(PolygonX[size_t(k) - 1], PolygonY[size_t(k) - 1], PolygonX[size_t(k)],
                               PolygonY[size_t(k)], Red, 1, 1);
    }
    return;
  }
  for (Long k = 1; k <= SelectedCount; ++k) {
    const Long i = SelectedPoint[size_t(k)];
    if (Valid_Index(i)) plan.Draw_Point_Circle(PointX[i], PointY[i], 8, Red);
  }
}

bool Load_Coordinate_File(Main_Screen* screen, const QString& path) {
  const Byte code = Coordinate_File_Code(path);
  Long read = 0;
  bool opened = false;
  if (code == 99) {
    const Csv_Read_Result r = Read_Csv_File(path);
    opened = r.opened;
    read = r.points_read;
  } else {
    const Sima_Read_Result r = Read_Sima_File(path, Coordinate_File_Kind(code));
    opened = r.opened;
    read = r.points_read;
  }
  // A file that did not open (not there, no file it can read) was told and
  // leaves the site as it was.
  if (!opened) return false;
  if (Services().Calc_Data_Extents.Installed()) Services().Calc_Data_Extents(0);
  // A CSV load overwrites points in place or appends them, so existing point numbers still fit and
  // the lots and the selection stay. After the other kinds both are cleared, and the lots are
  // loaded again if they are being shown.
  if (code != 99) {
    if (KakutiVertexTotal > 0) {
      Clear_Site_Data(Site_Data::Lots);
      KakutiVertexTotal = 0;
      KakutiCount = 0;
    }
    SelectedCount = 0;
    if (ShowLots == 1 && Services().Load_All_Kakuti.Installed()) {
      Set_Hourglass(1);
      Services().Load_All_Kakuti();
      Set_Hourglass(0);
    }
  }
  // A file that opened but gave no point still marks the site as changed and redraws it; only the
  // return value tells the difference.
  GenbaChanged = true;
  if (screen) screen->Plan().Redraw_Plan();
  PlayBeep(1);
  return opened && read > 0;
}

bool Save_Selected_Points(Main_Screen& screen, const Outside_Test& outside) {
  const std::vector<Long> chosen = Get_Selected_Points(screen, outside);
  if (chosen.empty()) {
    // A range with no point inside, or no point chosen yet: nothing is written.
    Tell_Refusal(QStringLiteral("保存する点が選択されていません。"));
    return false;
  }
  bool saved = false;
  switch (Coordinate_File_Code(KvtFilePath)) {
    case 1: saved = Save_Sima_Selected(KvtFilePath, chosen); break;
    case 7: saved = Save_Kvt_Coordinates(KvtFilePath, chosen); break;
    case 99: saved = Save_Csv_File(KvtFilePath, chosen); break;
    default:
      saved = Save_Crd_Selected(KvtFilePath, chosen);
      if (saved) GenbaChanged = true;
      break;
  }
  if (!saved) Show_Message(QStringLiteral("保存できませんでした。\r\n") + KvtFilePath);
  return saved;
}

}  // namespace brolvex
