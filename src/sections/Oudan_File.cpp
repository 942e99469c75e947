/*
 * Converts a cross section between its headers and side grids and the tagged, comma-separated
 * lines of its file. A grid column and its field number in an L or R record are the same in both
 * directions, because the tag takes field 0; changing a column means changing both the writer and
 * the parser. Reading goes on past damaged records and clears the whole flag, which callers should
 * look at before saving over the file.
 */
#include "sections/Oudan_File.h"

#include <QDir>

#include "core/Numbers.h"
#include "core/Text.h"
#include "platform/Cp932.h"

namespace brolvex {
namespace {

// Row 0 is skipped, and so is a row with an empty direction cell, so gaps in the grid are not
// stored and rows can move up when read back.
void Append_Rows(QStringList& lines, const QString& tag, const Text_Grid& grid) {
  for (int r = 1; r < grid.Rows(); ++r) {
    if (grid.Text(r, OudanColDirection).isEmpty()) continue;
    QString line = tag + QLatin1Char(',');
    for (int c = 1; c < OudanCols; ++c) line += grid.Text(r, c) + QLatin1Char(',');
    lines << line;
  }
}

// A byte field: empty gives 0, bad text gives 0 and marks the file as mended.
Byte Byte_Field(const QString& text, bool& whole) {
  const auto v = Parse_Byte(text);
  if (!v) whole = false;
  return v.value_or(0);
}

}  // namespace

QStringList Oudan_File_Lines(const Oudan_Observation_Header& obs, const Oudan_Section_Header& section,
                             const Text_Grid& left, const Text_Grid& right) {
  const QChar comma(QLatin1Char(','));
  QStringList lines;
  // The two commas at the end leave an empty field after the observer, which the parser ignores.
  lines << QStringLiteral("A,") + obs.date + comma + QString::number(obs.weather) + comma +
               QString::number(obs.wind) + comma + obs.instrument + comma + obs.number + comma + obs.observer +
               comma + comma;
  lines << QStringLiteral("B,") + section.name + comma + section.chainage + comma + section.stake_height + comma +
               section.ground_height + comma + section.escape_distance + comma + section.escape_height + comma +
               QString::number(section.escape_side) + comma + comma;
  Append_Rows(lines, QStringLiteral("L"), left);
  Append_Rows(lines, QStringLiteral("R"), right);
  return lines;
}

QString Oudan_File_Name(const QString& section_name) {
  // Sanitize_File_Name changes its argument in place, so it works on a copy.
  QString name = section_name;
  Sanitize_File_Name(name);
  return name + QStringLiteral(".odn");
}

// The tag alone decides how a line is read, whatever its position. A second A or B record replaces
// the earlier one, while L and R rows add up in file order.
Oudan_File_Data Parse_Oudan_File(const QStringList& lines) {
  Oudan_File_Data data;
  for (const QString& line : lines) {
    const QStringList f = line.split(QLatin1Char(','));
    const QString tag = f.value(0);
    if (tag == QLatin1String("A")) {
      Oudan_Observation_Header obs;
      obs.date = f.value(1);
      obs.weather = Byte_Field(f.value(2), data.whole);
      obs.wind = Byte_Field(f.value(3), data.whole);
      obs.instrument = f.value(4);
      obs.number = f.value(5);
      obs.observer = f.value(6);
      data.obs = obs;
    } else if (tag == QLatin1String("B")) {
      Oudan_Section_Header s;
      s.name = f.value(1);
      s.chainage = f.value(2);
      s.stake_height = f.value(3);
      s.ground_height = f.value(4);
      s.escape_distance = f.value(5);
      s.escape_height = f.value(6);
      const Integer side = Parse_Integer(f.value(7));
      // -1 keeps an unknown code apart from a real EscapeNone: 2 stays 2, but 3 becomes -1.
      s.escape_side = side >= EscapeNone && side <= EscapeRight ? side : -1;
      data.section = s;
    } else if (tag == QLatin1String("L") || tag == QLatin1String("R")) {
      // 12 cells after the tag; a shorter record reads its missing cells as empty.
      if (f.size() < OudanCols) data.whole = false;
      // The empty first cell lets the OudanCol constants index the row directly.
      QStringList row;
      row << QString();
      for (int c = 1; c < OudanCols; ++c) row << f.value(c);
      // Overwritten by every row of its side, so after the loop the flag describes the last one.
      const bool level_tp = row[OudanColMethod] == QLatin1String("LV") && row[OudanColKind] == QLatin1String("TP");
      if (tag == QLatin1String("L")) {
        data.left.push_back(row);
        data.left_ends_in_level_tp = level_tp;
      } else {
        data.right.push_back(row);
        data.right_ends_in_level_tp = level_tp;
      }
    }
  }
  return data;
}

std::optional<Oudan_File_Data> Read_Oudan_File(const QString& path) {
  const auto lines = Read_Cp932_Lines(path);
  // An unreadable file gives nothing, whereas an empty one gives data without headers.
  if (!lines) return std::nullopt;
  return Parse_Oudan_File(*lines);
}

QStringList List_Oudan_Files(const QString& folder) {
  QStringList names;
  // Names keep their own spelling because callers join them to the folder to open the file.
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    if (name.endsWith(QLatin1String(".odn"), Qt::CaseInsensitive)) names << name;
  Sort_Names(int(names.size()), names);
  return names;
}

}  // namespace brolvex
