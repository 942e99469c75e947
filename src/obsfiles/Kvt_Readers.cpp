/*
 * Turns the records of an observation file into field-book rows, and picks a few texts from a
 * file's beginning. Both readers go through the records once, in order: the date of a B record and
 * the station of a D record are remembered and apply to the F records after them. The grid reader
 * works on lines handed to it, while the summary reader loads its file itself.
 */
#include "obsfiles/Kvt_Readers.h"

#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "obsfiles/Kvt_File.h"

namespace brolvex {

Kvt_Grid_Load Kvt_Grid_Rows(const QStringList& lines, Integer work_mode) {
  Kvt_Grid_Load load;
  QString date;
  Kvt_Station station;
  bool tag_pending = false;
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines.at(n);
    const QChar kind = Kvt_Record_Kind(line);
    const QStringList parts = Split_Kvt_Line(line);
    if (const auto short_record = Short_Kvt_Record(parts, n + 1)) {
      // A damaged G record is no row of the grid either: named all the same.
      load.short_records.push_back(*short_record);
      continue;
    }
    if (kind != QLatin1Char('B') && kind != QLatin1Char('D') && kind != QLatin1Char('F')) continue;
    if (kind == QLatin1Char('B')) {
      date = Parse_Kvt_B(parts).date;
    } else if (kind == QLatin1Char('D')) {
      station = Parse_Kvt_D(parts);
      // Only the first F record after a D gets the "*" tag. That mark lets Field_Book_Kvt_Lines
      // open a new group even when the same station is set up twice in a row.
      tag_pending = true;
      if (!station.pattern.startsWith(QLatin1Char('9')) && work_mode == ModeFieldBook) {
        load.set_observation_stop = true;
        break;
      }
    } else {
      const Kvt_Sight f = Parse_Kvt_F(parts);
      Field_Book_Row row;
      auto& c = row.col;
      Double sum = 0;
      int count = 0;
      for (int k = 0; k < 4; ++k) {
        const Double d = Parse_Double(f.distances[size_t(k)]);
        // Readings of 0 or less stay out of the mean and leave their column empty: 10.000, 0,
        // 10.004, 0 fill columns 9 and 11 and give 10.002. Without a positive reading the mean is
        // 0.
        if (d > 0) {
          sum += d;
          ++count;
          c[size_t(9 + k)] = f.distances[size_t(k)].trimmed();
        }
      }
      c[1] = station.name;
      c[2] = f.target;
      c[3] = f.horizontal;
      c[4] = f.vertical;
      c[5] = Format_Decimals(count > 0 ? sum / count : 0, 3);
      c[6] = station.instrument_height;
      c[7] = f.target_height;
      c[8] = tag_pending ? QStringLiteral("*") + date + QLatin1Char(' ') + station.start + QLatin1Char('_') + station.end
                         : f.target;
      c[13] = f.memo.trimmed();
      tag_pending = false;
      load.rows.push_back(row);
    }
  }
  return load;
}

void Read_Kvt_Summary(const QString& path, QString& date, QString& station, QString& target1, QString& target2,
                      QString& start_time) {
  const auto lines = Read_Kvt_Lines(path);
  if (!lines) return;
  int sights = 0;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    const QStringList f = Split_Kvt_Line(line);
    const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    if (line.startsWith(QLatin1String("B,"))) {
      // Pads or cuts on the left, so "2024/05/01" becomes "24/05/01".
      date = field(5).rightJustified(8).right(8);
    } else if (line.startsWith(QLatin1String("D,"))) {
      station = field(1);
      start_time = field(6);
    } else if (line.startsWith(QLatin1String("F,"))) {
      (++sights == 1 ? target1 : target2) = field(1).trimmed();
      if (sights == 2) break;
    }
  }
}

}  // namespace brolvex
