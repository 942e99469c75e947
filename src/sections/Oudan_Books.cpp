#include "sections/Oudan_Books.h"

#include <QTime>
#include <algorithm>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/PointList.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/State.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "sections/Oudan_File.h"

namespace brolvex {
namespace {

// Exactly n characters come back: Left("AB", 5) gives "AB" and three blanks, and longer text loses
// its end. A full-width character counts as one.
QString Left(const QString& x, int n) { return (x + QString(n, QLatin1Char(' '))).left(n); }
// Pads in front and keeps the last n characters, so an overlong number loses its leading digits:
// Right("12345.678", 6) gives "45.678".
QString Right(const QString& x, int n) { return (QString(n, QLatin1Char(' ')) + x).right(n); }
QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }

// Codes count from 1; 0 or a code beyond the list gives an empty word.
QString Weather_Word(int v) {
  static const char* const words[] = {"晴れ", "曇り", "雨・小雨", "雪"};
  return v >= 1 && v <= 4 ? QString::fromUtf8(words[v - 1]) : QString();
}
QString Wind_Word(int v) {
  static const char* const words[] = {"無風", "軟風", "和風", "疾風", "強風"};
  return v >= 1 && v <= 5 ? QString::fromUtf8(words[v - 1]) : QString();
}

// The result has exactly count entries, with empty text for missing fields, so callers may index
// it without a size check. Field i of the record lands at index i - 1.
QStringList Fields_After_Tag(const QString& line, int count) {
  const QStringList f = line.split(QLatin1Char(','));
  QStringList out;
  for (int i = 1; i <= count; ++i) out << f.value(i);
  return out;
}

QString Site_Section_Folder() { return GenbaFolder + QStringLiteral("横断/"); }

// A book that cannot be written says so, naming the file; the old file stays.
bool Save_Book(const QString& path, const QStringList& lines) {
  // The general message appears only when Tell_Refused_Site_Files returns false, so one failure is
  // not told twice.
  if (Site_Save_Lines(GenbaFolder, path, lines)) return true;
  if (!Tell_Refused_Site_Files()) Show_Message(QStringLiteral("保存できませんでした。\r\n") + path);
  return false;
}

// The chainages, offsets and heights the books write, within the coordinate
// limit (a section by its name, a point by its own); else false, told.
bool Sections_Within_Limit_Or_Told(const std::vector<Oudan_Book_Input>& sections) {
  // One object takes the values of all sections, and the verdict is asked for once after the
  // loops.
  Coordinate_Limit limit;
  for (const Oudan_Book_Input& s : sections) {
    const QStringList b = Fields_After_Tag(s.lines.value(1), 5);
    limit.Check(b[0], {Parse_Double(b[1]), Parse_Double(b[2]), Parse_Double(b[3]), Parse_Double(b[4])});
    for (int i = 2; i < s.lines.size(); ++i) {
      const QStringList f = s.lines[i].split(QLatin1Char(','));
      // These indexes count the tag as field 0, so they equal the grid columns: 4 name, 11 offset,
      // 12 elevation.
      limit.Check(f.value(4), {Parse_Double(f.value(11)), Parse_Double(f.value(12))});
    }
  }
  return limit.Passed_Or_Told();
}

}  // namespace

std::vector<Oudan_Book_Input> Read_Oudan_Book_Inputs(const QString& folder) {
  QStringList names = List_Oudan_Files(folder);
  // Names that differ only in letter case compare equal here and keep the order List_Oudan_Files
  // gave them.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
  std::vector<Oudan_Book_Input> out;
  for (const QString& name : names) {
    const auto lines = Read_Cp932_Lines(folder + QLatin1Char('/') + name);
    out.push_back({name, lines.value_or(QStringList())});
  }
  return out;
}

QStringList Oudan_Syubo_Lines(const std::vector<Oudan_Book_Input>& sections, const QString& site_name,
                              const QString& time_text) {
  QStringList out;
  for (const Oudan_Book_Input& s : sections) {
    const QStringList a = Fields_After_Tag(s.lines.value(0), 6);
    const QStringList b = Fields_After_Tag(s.lines.value(1), 7);
    out << QStringLiteral("横断測量観測手簿") + Spaces(60) + a[0] + QStringLiteral("   ") + time_text;
    out << QString();
    out << QStringLiteral("路線名： ") + site_name;
    out << QStringLiteral("測器　： ") + a[3] + Spaces(14) + QStringLiteral("No. ") + a[4] + Spaces(10) + a[5];
    out << QStringLiteral("天候　： ") + Weather_Word(Parse_Integer(a[1])) + Spaces(10) + QStringLiteral("風　： ") +
               Wind_Word(Parse_Integer(a[2]));
    // The line shows ground height before stake height, the reverse of the B record, hence b[3]
    // before b[2].
    out << QStringLiteral("断面名： ") + Left(b[0], 16) + QStringLiteral("  追加距離： ") + Right(b[1], 10) +
               QStringLiteral("  地盤高： ") + Right(b[3], 10) + QStringLiteral("  杭頭高： ") + Right(b[2], 10);
    // 0 leaves the line out, 1 and 2 name the side, and another value prints distance and height
    // under a blank label.
    const int escape = Parse_Integer(b[6]);
    if (escape != 0) {
      const QString label = escape == 1   ? QStringLiteral("左シフト： ")
                            : escape == 2 ? QStringLiteral("右シフト： ")
                                          : QStringLiteral("　　　　　　");
      out << label + Right(b[4], 10) + QStringLiteral("  ") + QStringLiteral("    標高  ：   ") + Right(b[5], 8);
    }
    out << QString();
    out << QStringLiteral("方向　Ｋ　Ｍ　 測　点　　　　　水平角   鉛直角　 斜距離  　IH     FH 　追加距離　 標　高　　メモ");
    for (int i = 2; i < s.lines.size(); ++i) {
      // The empty string put in front replaces the dropped tag, so f[n] is grid column n.
      const QStringList f = QStringList{QString()} + Fields_After_Tag(s.lines[i], 12);
      // A "P" row has no sight of its own; 30 blanks stand for the three 10-wide cells and keep
      // the later columns aligned.
      const QString sights = f[3] == QLatin1String("P") ? Spaces(30)
                                                        : Right(f[5], 10) + Right(f[6], 10) + Right(f[7], 10);
      // The memo, column 10, is moved to the end unpadded, so its length cannot shift the columns.
      out << QStringLiteral(" ") + Left(f[1], 3) + QStringLiteral("  ") + Left(f[2], 3) + QStringLiteral(" ") +
                 Left(f[3], 6) + Left(f[4], 10) + sights + Right(f[8], 7) + Right(f[9], 7) + Right(f[11], 8) +
                 QStringLiteral("  ") + Right(f[12], 8) + f[10];
    }
    out << QString() << QString() << QString();
  }
  return out;
}

void Sort_By_Offset(std::vector<Offset_Point>& points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const Offset_Point& a, const Offset_Point& b) { return a.distance < b.distance; });
}

// Distances are held as positive numbers on both sides while sorting; the minus of the left side
// is put back only when its I02 lines are written.
QStringList Oudan_Sima_Lines(const std::vector<Oudan_Book_Input>& sections, const QString& site_name,
                             const QString& datum_name, int zone) {
  QStringList out;
  out << QStringLiteral("G00,01,") + site_name + QStringLiteral(":,");
  out << QStringLiteral("Z00,") + ProductText + VersionText + QLatin1Char(',');
  out << QStringLiteral("Z00,データム： ") + datum_name + QLatin1Char(',');
  out << QStringLiteral("Z00,座標系  ： ") + QString::number(zone) + QLatin1Char(',');
  out << QStringLiteral("Z00,／横断測量データ／,");
  out << QStringLiteral("I00,1,") + site_name + QLatin1Char(',');
  for (const Oudan_Book_Input& s : sections) {
    const QStringList b = Fields_After_Tag(s.lines.value(1), 4);
    // Ground height goes out before stake height here too, so the order differs from the B record.
    out << QStringLiteral("I01,") + b[0] + QLatin1Char(',') + b[1] + QLatin1Char(',') + b[3] + QLatin1Char(',') +
               b[2] + QLatin1Char(',');
    // The centre point at stake height heads both runs, so "CL" is written twice for each section.
    const Offset_Point centre{0, Parse_Double(b[2]), QStringLiteral("CL")};
    std::vector<Offset_Point> left{centre}, right{centre};
    for (int i = 2; i < s.lines.size(); ++i) {
      const QStringList f = s.lines[i].split(QLatin1Char(','));
      const QString kind = f.value(3);
      // Turning points and backsights carry the survey onward and get no I02 line.
      if (kind == QLatin1String("TP") || kind == QLatin1String("BS")) continue;
      Double x = Parse_Double(f.value(11));
      const Double y = Parse_Double(f.value(12));
      // Offsets are stored positive outward, so the left grid's are negated to get one axis. An L
      // row of 3.5 becomes -3.5 and is written as -3.500 in the left run; an L row of -2 lies
      // across the centre line and joins the right run as 2.
      if (f.value(0) == QLatin1String("L")) x = -x;
      if (x >= 0) right.push_back({x, y, f.value(4)});
      else left.push_back({-x, y, f.value(4)});
    }
    // Rows come in observed order, but each run must go outward from the centre. The centre was
    // pushed first at distance 0, so the stable sort keeps it in front.
    Sort_By_Offset(left);
    Sort_By_Offset(right);
    for (const Offset_Point& p : left)
      out << QStringLiteral("I02,") + p.name + QLatin1Char(',') + Format_Decimals(-p.distance, 3) + QLatin1Char(',') +
                 Format_Decimals(p.elevation, 3) + QLatin1Char(',');
    for (const Offset_Point& p : right)
      out << QStringLiteral("I02,") + p.name + QLatin1Char(',') + Format_Decimals(p.distance, 3) + QLatin1Char(',') +
                 Format_Decimals(p.elevation, 3) + QLatin1Char(',');
  }
  out << QStringLiteral("I99,");
  return out;
}

bool Make_Oudan_Syubo(const QString& path) {
  const auto sections = Read_Oudan_Book_Inputs(Site_Section_Folder());
  if (sections.empty()) {
    Tell_Refusal(NoSectionFilesMessage);
    return false;
  }
  // Checked before anything is written, so a refusal leaves an existing book as it was.
  if (!Sections_Within_Limit_Or_Told(sections)) return false;
  // Taken once, so the headings of all sections carry the same time.
  const QString time = Clock().Now().time().toString(QStringLiteral("HH:mm:ss"));
  return Save_Book(path, Oudan_Syubo_Lines(sections, GenbaName, time));
}

bool Save_Oudan_Sima(const QString& path) {
  const auto sections = Read_Oudan_Book_Inputs(Site_Section_Folder());
  if (sections.empty()) {
    Tell_Refusal(NoSectionFilesMessage);
    return false;
  }
  if (!Sections_Within_Limit_Or_Told(sections)) return false;
  return Save_Book(path, Oudan_Sima_Lines(sections, GenbaName, DatumName, CoordZone));
}

}  // namespace brolvex
