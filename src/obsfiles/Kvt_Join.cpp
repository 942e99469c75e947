/*
 * Summarises observation files for a pick list and joins several of them into one.
 * Kvt_List_Entries builds each entry from the summary made by Get_KVT_Tensuu, and Join_Entry_Name
 * gets the file name back from an entry. Join_Kvt_Files reads every input, fills in missing sight
 * counts, merges the lines under one title and saves once at the end. The inputs are all in memory
 * before the output is written, and their order decides which A and Z records survive.
 */
#include "obsfiles/Kvt_Join.h"

#include <QDir>
#include <algorithm>

#include "core/Kvt_Records.h"
#include "core/Numbers.h"
#include "obsfiles/Kvt_File.h"
#include "platform/Paths.h"

namespace brolvex {

// Date, station, time and kind come from the records up to the first D, while the F records of the
// whole file are counted. Field 5 of the D holds both kind and count: "9012" has a first digit
// above 8, so it is a single observation, and its last three digits give 12.
Kvt_Tensuu Get_KVT_Tensuu(const QString& path) {
  Kvt_Tensuu t;
  const auto lines = Read_Kvt_Lines(path);
  if (!lines) {
    t.count = QStringLiteral("0");
    return t;
  }
  bool station_seen = false;
  int n = 0;
  for (const QString& line : *lines) {
    if (!line.contains(QLatin1Char(','))) continue;
    const QStringList f = Split_Kvt_Line(line);
    const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    if (line.startsWith(QLatin1String("B,")) && !station_seen) {
      // Keeps the last eight characters, so "2024/05/07" becomes "24/05/07". A shorter date is
      // padded on the left, and one B after another before the first D overwrites it.
      t.date = field(5).rightJustified(8).right(8);
    } else if (line.startsWith(QLatin1String("D,")) && !station_seen) {
      station_seen = true;
      t.station = field(1);
      t.time = field(6);
      const QString pattern = field(5);
      n = Parse_Integer(pattern.right(3));
      t.kind = Parse_Integer(pattern.left(1)) > 8 ? QStringLiteral("単回") : QStringLiteral("対回");
    } else if (line.startsWith(QLatin1String("F,"))) {
      (++t.f_count == 1 ? t.first_target : t.last_target) = field(1).trimmed();
    }
  }
  // A single observation with count 0 but with sights was not finished; its F records supply the
  // number and the file is flagged.
  if (n == 0 && t.f_count > 0 && t.kind == QStringLiteral("単回")) {
    n = t.f_count;
    t.needs_repair = true;
  }
  t.count = QString::number(n != 0 ? n : t.f_count);
  return t;
}

std::vector<Kvt_List_Entry> Kvt_List_Entries(const QString& folder, const QString& extension, const QDateTime& now) {
  std::vector<Kvt_List_Entry> entries;
  const QString ext = extension.toUpper();
  const QDir dir(Resolve_Path_No_Case(folder));
  for (const QString& file : dir.entryList({QStringLiteral("*")}, QDir::Files, QDir::Name)) {
    const int p = int(file.toUpper().indexOf(ext));
    if (p < 0) continue;
    const Kvt_Tensuu t = Get_KVT_Tensuu(dir.filePath(file));
    // Drops files that cannot be read as well as those with neither a count nor a sight.
    if (t.count == QStringLiteral("0")) continue;
    // Padding before the cut gives every name part 16 characters, which keeps the columns after it
    // aligned.
    const QString name = (file.left(p) + Join_Name_Mark + QString(21, QLatin1Char(' '))).left(16);
    QString date = t.date, time = t.time;
    // Without a date the entry takes `now` for both parts, even if the D record gave a time, so
    // that the sort key stays consistent.
    if (date.trimmed().isEmpty()) {
      date = now.toString(QStringLiteral("yy/MM/dd"));
      time = now.toString(QStringLiteral("hh:mm"));
    }
    entries.push_back({name + date.rightJustified(10) + QLatin1Char(' ') + t.kind + QLatin1Char(' ') + t.count +
                           QStringLiteral("点"),
                       date + QLatin1Char(' ') + time});
  }
  // Keys of the form yy/MM/dd hh:mm sort by time when compared as text. The stable sort leaves
  // equal keys in the name order of the folder listing.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Kvt_List_Entry& a, const Kvt_List_Entry& b) { return a.key < b.key; });
  return entries;
}

QString Join_Entry_Name(const QString& entry) {
  const int mark = int(entry.indexOf(Join_Name_Mark));
  return mark < 0 ? QString() : entry.left(mark);
}

QStringList Fill_Kvt_Sight_Count(const QStringList& lines) {
  // The -1 means no D seen yet. A file without one keeps it, fails the test for 0 below and is
  // returned unchanged.
  int first_count = -1, f_count = 0;
  bool single = false;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("D,")) && first_count < 0) {
      const QStringList f = Split_Kvt_Line(line);
      const QString pattern = f.size() > 5 ? f.at(5) : QString();
      first_count = Parse_Integer(pattern.right(3));
      single = Parse_Integer(pattern.left(1)) > 8;
    } else if (line.startsWith(QLatin1String("F,"))) {
      ++f_count;
    }
  }
  // Only the first station's count decides whether to repair, but the rewrite then covers every
  // single observation in the file.
  if (first_count != 0 || f_count == 0 || !single) return lines;
  return Rewrite_Group_Counts(lines, std::nullopt, true);
}

void Append_Join_Part(const QStringList& input, bool first, bool last, const QString& title, QStringList& output) {
  for (const QString& line : input) {
    if (line.startsWith(QLatin1String("A,"))) {
      if (first) output << line;
    } else if (line.startsWith(QLatin1String("Z,"))) {
      if (last) output << line;
    } else if (line.startsWith(QLatin1String("B,"))) {
      const QStringList f = Split_Kvt_Line(line);
      QString text = f.at(0) + QLatin1Char(',') + title + QLatin1Char(',');
      // Field 1 gives way to the title, and the last two fields are left off because
      // Close_Kvt_Line ends the rebuilt text anew. Of nine fields, 2 to 6 are copied.
      for (int k = 2; k <= f.size() - 3; ++k) text += f.at(k) + QLatin1Char(',');
      output << Close_Kvt_Line(text);
    } else {
      output << line;
    }
  }
}

QStringList Join_Kvt_Lines(const std::vector<QStringList>& files, const QString& title) {
  QStringList out;
  // A lone file is both first and last, so it keeps its A and its Z.
  for (size_t i = 0; i < files.size(); ++i) Append_Join_Part(files[i], i == 0, i + 1 == files.size(), title, out);
  return out;
}

// `folder` is put directly before the name, so it must end with a separator. One unreadable input
// stops the join before anything is written.
bool Join_Kvt_Files(const QString& folder, const QStringList& names, const QString& extension, const QString& title) {
  std::vector<QStringList> files;
  for (const QString& name : names) {
    const auto lines = Read_Kvt_Lines(folder + name + extension);
    if (!lines) return false;
    Warn_Short_Records(folder + name + extension, Find_Short_Kvt_Records(*lines),
                       QStringLiteral("項目の足りない行があります。"),
                       QStringLiteral("これらの行はそのまま結合します。"));
    files.push_back(Fill_Kvt_Sight_Count(*lines));
  }
  return Save_Kvt_Lines(folder + title + extension, Join_Kvt_Lines(files, title));
}

}  // namespace brolvex
