/*
 * Keeps the files of set observation, from the first sight to the finished route. Each registered
 * sight is added to Dummy.txt as an F record. When the station is done, Make_DummyFile wraps those
 * records in header and end records and saves them as the station's file, and Register_In_Route
 * appends that file to the route. The small management files hold one value per line without
 * names, so their writers and readers must keep the same line order. Saves go through the
 * site-save routines with GenbaFolder, and a refusal is told to the user and returned as false.
 */
#include "setobs/Tuikai_Files.h"

#include <QDir>
#include <QFileInfo>

#include "core/Genba.h"
#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/SiteFilesFormat.h"
#include "core/State.h"
#include "core/Text.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace brolvex {
namespace {

const QString Comma = QStringLiteral(",");

QStringList Lines_Of(const QString& path) {
  const QString found = Resolve_Path_No_Case(path);
  if (!File_Exists(found)) return {};
  // A file that does not exist and one that cannot be read both give an empty list, so callers see
  // no lines in either case.
  return Read_Cp932_Lines(found).value_or(QStringList());
}

Byte Byte_Line(const QStringList& lines, int i) {
  const Integer v = i < lines.size() ? Parse_Integer(lines[i]) : 0;
  // A value that does not fit a Byte becomes 0 instead of wrapping: 300 gives 0, not 44.
  return v < 0 || v > 255 ? 0 : Byte(v);
}

QString Number_Line(Long x) { return Format_Value_Line_Whole(x); }

QString Digit_Of(Single count) { return QString::number(int(count)); }

}  // namespace

QString Tuikai_Set_Folder() { return GenbaFolder + QStringLiteral("対回/"); }

QString Route_Folder(const Tuikai_State& s, const QString& route) { return s.SetFolder + route + QLatin1Char('/'); }

QString Tuikai_File_Name(const QString& text) {
  QString name = text;
  Sanitize_File_Name(name);
  // Control characters go before the trailing blanks, so a blank that stood in front of one is cut
  // as well.
  name.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
  while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QChar(0x3000))) name.chop(1);
  return name.trimmed();
}

QString Rosen_Date_Text() {
  QString d = Clock().Now().toString(QStringLiteral("yyyy/MM/dd"));
  // Ten characters are longer than 8, so the first two digits of the year go and yy/MM/dd remains.
  if (d.size() > 8) d = d.mid(2);
  return d;
}

// The line order is the format: type, class, free set choice, angle grade, instrument grade, date.
// Both loaders read by these positions, so a new value may only be added at the end.
bool Save_Rosen_Kanri(const Tuikai_State& s) {
  return Tell_If_Refused(
      Site_Save_Lines(GenbaFolder, Route_Folder(s, s.RouteName) + QStringLiteral("RosenKanri.txt"),
                      {Number_Line(s.KansokuType), Number_Line(s.SetClass), Number_Line(s.FreeSetChoice),
                       Number_Line(s.AngleGradeChoice), Number_Line(s.TsGradeChoice), Rosen_Date_Text()}));
}

bool Load_Rosen_Kanri(Byte& type, const QString& route, QString& date, Tuikai_State& s) {
  const QStringList lines = Lines_Of(Route_Folder(s, route) + QStringLiteral("RosenKanri.txt"));
  // The type is handed back through the parameter and s.KansokuType is left alone; the other
  // numbers go straight into the state, as 0 where a line is absent.
  type = Byte_Line(lines, 0);
  s.SetClass = Byte_Line(lines, 1);
  s.FreeSetChoice = Byte_Line(lines, 2);
  s.AngleGradeChoice = Byte_Line(lines, 3);
  s.TsGradeChoice = Byte_Line(lines, 4);
  date = lines.value(5).trimmed();
  return !lines.isEmpty();
}

// Takes the state as const, so the route list can look into every route without disturbing the
// choices of the current one.
void Load_Rosen_Kanri2(Byte& type, const QString& route, QString& date, Byte& set_class, const Tuikai_State& s) {
  const QStringList lines = Lines_Of(Route_Folder(s, route) + QStringLiteral("RosenKanri.txt"));
  type = Byte_Line(lines, 0);
  set_class = Byte_Line(lines, 1);
  date = lines.value(5).trimmed();
}

bool Save_Ts_Kanri(const Tuikai_State& s) {
  return Tell_If_Refused(
      Site_Save_Lines(GenbaFolder, s.SetFolder + QStringLiteral("TSKanri.qvn"),
                      {Number_Line(s.SetClass), Number_Line(s.FreeSetChoice), Number_Line(s.AngleGradeChoice),
                       Number_Line(s.TsGradeChoice), Number_Line(s.SetProgram)}));
}

// Eleven lines known only by their position. The station name stands among the numbers as the
// sixth and passes through Clean_Line_Text first.
bool Save_Now_Kansoku(const Tuikai_State& s, const QString& station, bool half_set_button_shown) {
  return Tell_If_Refused(
      Site_Save_Lines(GenbaFolder, s.SetFolder + QStringLiteral("NowKansoku.qvn"),
                      {Number_Line(s.KansokuType), Number_Line(s.SetNo), Number_Line(s.DirectionCount),
                       Number_Line(s.DirectionNo), Number_Line(s.SetCircle), Clean_Line_Text(station),
                       Number_Line(s.NoDistanceFromNow), Number_Line(s.NoVerticalFromNow), Number_Line(s.FaceNo),
                       Number_Line(half_set_button_shown ? 1 : 0), s.RouteName}));
}

QString Rosen_Class_Text(Byte c) {
  static const char* const Kijun[] = {"１級", "２級", "３級", "４級"};
  static const char* const Cadastral[] = {"甲１", "甲２", "甲３", "乙１", "乙２", "乙３", "なし"};
  // The classes start at 8 and the table at 0: class 9 gives "２級". In the same way 3 gives "甲３"
  // below, and a class in no range gives a single blank.
  if (c >= 8 && c <= 11) return QString::fromUtf8(Kijun[c - 8]);
  if (c == ClassSankaku) return QStringLiteral("三角");
  if (c >= 1 && c <= 7) return QString::fromUtf8(Cadastral[c - 1]);
  return QStringLiteral(" ");
}

QStringList Disp_Rosen(int filter, const Tuikai_State& s) {
  QStringList list;
  const QDir dir(Resolve_Path_No_Case(s.SetFolder));
  for (const QString& route : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    Byte type = 0, set_class = 0;
    QString date;
    Load_Rosen_Kanri2(type, route, date, set_class, s);
    // Type 0 means no usable management file, so such a folder is not listed as a route whatever
    // the filter.
    if (type == 0 || (filter != 0 && type != s.KansokuType)) continue;
    // The name is padded or cut to 16 characters so that the columns line up; a longer route name
    // is shown shortened.
    list << (route + QString(16, QLatin1Char(' '))).left(16) + QStringLiteral(" -") + Rosen_Class_Text(set_class) +
                QStringLiteral("  ") + date;
  }
  return list;
}

QString Dummy_Path(const Tuikai_State& s) { return s.SetFolder + QStringLiteral("Dummy.txt"); }

bool New_File_Open(const Tuikai_State& s) {
  // Saving empty content creates the file or clears the directions left in it.
  return Tell_If_Refused(Site_Save(GenbaFolder, Dummy_Path(s), QByteArray()));
}

QString Tuikai_F_Line(const Tuikai_State& s, const QString& target, const QString& memo, Double s1, Double s2,
                      Double v, Double h, Double fh) {
  // Zero stands for "not measured" in the distances and the vertical angle. The horizontal angle
  // does not pass through here, since 0 is a real direction.
  auto value = [](Double x, int decimals) { return x == 0 ? QString() : Format_Decimals(x, decimals); };
  Kvt_Sight f;
  f.target = target;
  f.memo = memo;
  f.target_height = Format_Decimals(fh, 3);
  // Outside the half-set program the code is face, set and direction: face 1, set 2, direction 3
  // gives "l2" followed by the count text of 3.
  f.sequence = s.SetProgram == HalfSetProgram
                   ? Kvt_Sequence_Code(s.DirectionCount)
                   : QLatin1String(s.FaceNo == 0 ? "r" : "l") + QString::number(s.SetNo) + Kvt_Count_Text(s.DirectionNo);
  f.horizontal = Format_Decimals(h, 4);
  f.vertical = value(v, 4);
  f.distances = {value(s1, 3), value(s2, 3), QString(), QString()};
  return Kvt_F_Line(f);
}

bool Append_Dummy_F_Line(const Tuikai_State& s, const QString& target, const QString& memo, Double s1, Double s2,
                         Double v, Double h, Double fh) {
  // The whole file is read, extended by one record and saved again.
  QStringList lines = Lines_Of(Dummy_Path(s));
  lines << Tuikai_F_Line(s, target, memo, s1, s2, v, h, fh);
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, Dummy_Path(s), lines));
}

// Four digits and the direction count. Two horizontal sets, one vertical, one distance set and 5
// directions give "2112" and then the count; a distance count of 0.5 means a single reading and
// gives "2111". The value 0.5 is exact in binary, so comparing with == works.
QString Tuikai_Pattern(const Tuikai_State& s, const QString& extension) {
  QString h;
  if (s.HSetCount == 0.5f) {
    h = QStringLiteral("9");
  } else {
    h = Digit_Of(s.HSetCount);
    if (s.SetProgram == HalfSetProgram) h = QStringLiteral("9");
    // Comes last on purpose: for ".qvn" the 1 also replaces the 9 of the half-set program, but not
    // the 9 of a count of 0.5.
    if (extension.compare(QStringLiteral(".qvn"), Qt::CaseInsensitive) == 0) h = QStringLiteral("1");
  }
  const QString v = (s.VSetCount == 0.5f || s.SetProgram == HalfSetProgram) ? QStringLiteral("9") : Digit_Of(s.VSetCount);
  const bool one_reading = s.DSetCount == 0.5f;
  const QString d = one_reading ? QStringLiteral("1") : Digit_Of(s.DSetCount);
  const QString k = one_reading ? QStringLiteral("1") : QStringLiteral("2");
  return h + v + d + k + Kvt_Count_Text(s.DirectionCount);
}

QStringList Tuikai_Station_Lines(const Tuikai_State& s, const QString& station, Double instrument_height,
                                 const QStringList& directions, const QString& extension) {
  Kvt_Header b;
  b.title = s.RouteName.trimmed();
  b.instrument = TsName;
  b.number = InstrumentNumber;
  b.observer = ObsObserver;
  b.date = ObsDate;
  b.zone = Kvt_Zone_Text(CoordZone);
  b.program = QStringLiteral("BrolvexPC  ");
  const Kvt_Conditions c = Kvt_Conditions_From_Settings();
  Kvt_Station d;
  d.name = station.trimmed();
  d.instrument_height = Format_Decimals(instrument_height, 3);
  d.pattern = Tuikai_Pattern(s, extension);
  d.start = s.StartTime;
  d.end = s.EndTime;
  QStringList lines{Kvt_A_Line(), Kvt_B_Line(b), Kvt_C_Line(c), Kvt_D_Line(d), Kvt_E_Line()};
  lines << directions << Kvt_Z_Line();
  return lines;
}

bool Make_DummyFile(const Tuikai_State& s, QString& station, Double instrument_height, QString& source,
                    QString& target, const QString& extension) {
  // Kept before the name is made file-safe, because the D record carries the name as the observer
  // typed it.
  const QString shown_name = station.trimmed();
  station = Tuikai_File_Name(station);
  const QString folder = Route_Folder(s, s.RouteName);
  QString name = station;
  // With the plain name taken, _1, _2 and so on are tried until one is free, so an earlier set-up
  // at the same station is not overwritten.
  for (int n = 1; File_Exists(folder + name + extension); ++n) name = station + QStringLiteral("_%1").arg(n);
  target = folder + name + extension;
  const QString found = Resolve_Path_No_Case(source);
  if (!File_Exists(found)) {
    source.clear();
    return false;
  }
  const std::optional<QStringList> directions = Read_Cp932_Lines(found);
  if (!directions ||
      !Site_Save_Lines(GenbaFolder, target,
                       Tuikai_Station_Lines(s, shown_name, instrument_height, *directions, extension))) {
    if (!Tell_Refused_Site_Files())
      Show_Message(QStringLiteral("観測ファイルを保存できません。") + QStringLiteral("\r\n") + target);
    return false;
  }
  // Reached only after the station file has been saved, so the pending directions are not lost by
  // a failed save. For ".qvn" they are kept.
  if (extension.compare(QStringLiteral(".qvn"), Qt::CaseInsensitive) != 0)
    Tell_If_Refused(Site_Remove(GenbaFolder, found));
  return true;
}

bool Register_In_Route(Tuikai_State& s, const QString& source) {
  const QString folder = Route_Folder(s, s.RouteName);
  const QString txt = folder + s.RouteName + QStringLiteral(".txt");
  const QString kvt = folder + s.RouteName + QStringLiteral(".kvt");
  if (!File_Exists(source)) return false;
  const std::optional<QStringList> station = Read_Cp932_Lines(Resolve_Path_No_Case(source));
  if (!station) return false;
  // Only a warning: short records are still added to the route below.
  Warn_Short_Records(source, Find_Short_Kvt_Records(*station), QStringLiteral("項目の足りない行があります。"),
                     QStringLiteral("これらの行はそのまま路線の観測ファイルに加えます。"));
  QStringList route;
  QString last_date;
  if (File_Exists(txt)) {
    route = Lines_Of(txt);
    // The last B record decides, since its date is the one in force at the end of the route file.
    for (const QString& line : route)
      if (line.startsWith(QStringLiteral("B,"))) last_date = line.split(Comma).value(5);
  } else {
    route << Kvt_A_Line();
  }
  int directions = 0, sights = 0;
  for (const QString& line : *station) {
    // The route has its own A record at the top, and Z is added only to the .kvt, so those of the
    // station are left out.
    if (line.startsWith(QStringLiteral("A,")) || line.startsWith(QStringLiteral("Z,"))) continue;
    if (line.startsWith(QStringLiteral("B,"))) {
      if (ObsDate == last_date) continue;
      last_date = ObsDate;
    }
    route << line;
    const QStringList f = line.split(Comma);
    if (line.startsWith(QStringLiteral("D,"))) {
      s.NextTargetName = f.value(1).trimmed();
      // Characters 5 to 7 of the pattern hold the number of directions; a pattern ending in 005
      // makes the fifth F record decide the next station.
      directions = Parse_Integer(f.value(5).mid(4, 3));
      sights = 0;
    } else if (line.startsWith(QStringLiteral("F,"))) {
      // The last direction of the first half set is the point to move to, and the present station,
      // taken from the D record, becomes the target to sight back on.
      if (++sights == directions) s.NextStationName = f.value(1).trimmed();
    }
  }
  // The .txt has no Z record so that the next station can simply be appended. It is saved first,
  // and if that is refused the .kvt stays as it was.
  if (!Tell_If_Refused(Site_Save_Lines(GenbaFolder, txt, route))) return false;
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, kvt, route + QStringList{Kvt_Z_Line()}));
}

}  // namespace brolvex
