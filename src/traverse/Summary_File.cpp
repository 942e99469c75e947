/*
 * Saves a traverse's closing values as a text file, reads them back, and writes the sight rows as
 * a CSV with headings. Finish_Traverse joins the two outputs: it packs its arguments into a
 * Traverse_Summary, writes the summary first, and tries the CSV only when that succeeded. Reading
 * goes the other way, from the file's lines through Parse_Takaku_Keisan, which finds each value by
 * its line number alone.
 */
#include "traverse/Summary_File.h"

#include <limits>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "traverse/Traverse_Common.h"
#include "traverse/Traverse_Compute.h"

namespace brolvex {

namespace {
QString Number_Line(Double x) {
  const QString t = General_Number_Text(x);
  return x >= 0 ? QLatin1Char(' ') + t : t;
}
}  // namespace

QString Summary_File_Path() { return Traverse_Work_File(QStringLiteral("TakakuKeisan.txt")); }

QStringList Summary_Lines(const Traverse_Summary& s) {
  // The order here is the file format: the entry in place i is what Parse_Takaku_Keisan reads as
  // line(i), so a change must be made in both.
  return {s.name1,
          s.name2,
          s.name3,
          Number_Line(s.x),
          Number_Line(s.y),
          Number_Line(s.h),
          Number_Line(s.direction),
          Number_Line(s.rows),
          Number_Line(s.value1),
          Number_Line(s.value2),
          Number_Line(s.closure),
          Number_Line(s.value3)};
}

bool Write_Takaku_Keisan(const Traverse_Summary& s) { return Save_Cp932_Lines(Summary_File_Path(), Summary_Lines(s)); }

Traverse_Summary Parse_Takaku_Keisan(const QStringList& lines) {
  // Line numbers are 1-based, and a line past the end reads as empty, so a short file is still
  // parsed.
  const auto line = [&lines](int i) { return i <= lines.size() ? lines[i - 1] : QString(); };
  Traverse_Summary s;
  // The name ends at the first NUL character, if there is one, and only then are blanks trimmed.
  s.name1 = Trim_Blanks(line(1).section(QChar(0), 0, 0));
  s.name2 = Trim_Blanks(line(2).section(QChar(0), 0, 0));
  s.name3 = Trim_Blanks(line(3).section(QChar(0), 0, 0));
  s.x = Parse_Double(line(4));
  s.y = Parse_Double(line(5));
  s.h = Parse_Double(line(6));
  s.direction = Parse_Double(line(7));
  // A count that no Long holds (or no number) is no count.
  const Double rows = Parse_Double(line(8));
  // The cast drops the fraction, so the open limits lie one beyond each end of Long: 2.9 gives 2.
  // Casting a value outside them would be undefined; NaN fails both comparisons and gives 0.
  s.rows = rows > std::numeric_limits<Long>::min() - 1.0 && rows < std::numeric_limits<Long>::max() + 1.0
               ? static_cast<Long>(rows)
               : 0;
  s.value1 = Parse_Double(line(9));
  s.value2 = Parse_Double(line(10));
  s.closure = Parse_Double(line(11));
  s.value3 = Parse_Double(line(12));
  return s;
}

std::optional<Traverse_Summary> Read_Takaku_Keisan() {
  const auto lines = Read_Cp932_Lines(Summary_File_Path());
  if (!lines) return std::nullopt;
  return Parse_Takaku_Keisan(*lines);
}

QString Sight_Csv_Path(Byte kind) {
  // The file name takes the short kind word, so kind 4 ends in "_２点.csv" while the first line
  // inside says "２点結合".
  return Resolve_Path_No_Case(KvtFilePath + QLatin1Char('_') + Traverse_Kind_Word(kind) + QStringLiteral(".csv"));
}

QStringList Sight_Csv_Lines(Byte kind, const QStringList& rows) {
  // The traverse never applies the vertical-angle correction, whatever the
  // calculation condition says.
  QStringList lines;
  lines << Traverse_Csv_Kind_Text(kind) +
               (TraverseDistCorrect == 1 ? QStringLiteral(",,縮尺、投影補正　有り") : QStringLiteral(",,縮尺、投影補正　無し")) +
               QStringLiteral(",,,高低角補正　無し");
  // The headings follow the row's field order: fourteen from the flag to the height difference,
  // then the five that the computations append. A field added to the rows needs its heading in the
  // same place.
  lines << QStringLiteral("フラグ,測点,視準点,斜距離,高度角,斜距離,高度角,i1,f2,i2,f1,平均高度角,平均斜距離,比高,"
                          "平均標高(視準線上),縮尺係数,水平距離,球面距離,平面距離,,,,,,");
  for (const QString& row : rows)
    if (!row.startsWith(QStringLiteral("-1"))) lines << row;
  return lines;
}

bool Save_Sight_Table_Csv(Byte kind, const QStringList& rows) {
  return Tell_If_Refused(Site_Save_Lines(GenbaFolder, Sight_Csv_Path(kind), Sight_Csv_Lines(kind, rows)));
}

bool Finish_Traverse(Byte kind, const QString& name1, const QString& name2, const QString& name3,
                     const Known_Point& start, Double direction, Long rows, Double value1, Double value2,
                     Double closure, Double value3, const QStringList& csv_rows) {
  // The values are matched to the struct's members by position. Most are Doubles, so two swapped
  // ones would still compile and end up on each other's lines.
  Traverse_Summary s{name1, name2, name3, start.x, start.y, start.h, direction, rows, value1, value2, closure, value3};
  if (!Write_Takaku_Keisan(s)) {
    Show_Message(QStringLiteral("ファイルを書き込めません。") + Summary_File_Path());
    return false;
  }
  // The CSV is for the user's spreadsheet: one that cannot be written (open
  // elsewhere) is reported and leaves the computation's results standing.
  if (!Save_Sight_Table_Csv(kind, csv_rows))
    Show_Message(QStringLiteral("ファイルを書き込めません。") + Sight_Csv_Path(kind));
  return true;
}

}  // namespace brolvex
