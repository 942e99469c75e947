/*
 * Turns the stored paper lines into a list of one entry per paper and back: loading drops the
 * turned twin of each pair, and saving derives it again from the entry. Updates change only the
 * caller's list, so they reach the file once that list is passed to Save_User_Papers.
 */
#include "plot/User_Papers.h"

#include "core/Numbers.h"
#include "core/ProgramLists.h"
#include "platform/FileSave.h"

namespace brolvex {

QStringList Load_User_Paper_List() {
  QStringList list;
  const auto lines = Read_List_File(QStringLiteral("Youshi.txt"));
  if (!lines) return list;
  int n = 0;
  for (const QString& l : *lines) {
    if (!l.contains(QLatin1Char(','))) continue;
    // Only lines with a comma are counted, so a blank line between pairs does not shift which line
    // is taken as the entry.
    if (++n % 2 == 1) list << l;
  }
  return list;
}

QString User_Paper_Entry(const QString& name, const QString& height, const QString& width) {
  return name.trimmed() + QLatin1Char(',') + height + QLatin1Char(',') + width + QLatin1Char(',');
}

bool Update_User_Paper_List(QStringList& list, const QString& name, const QString& height, const QString& width) {
  // A paper needs a name and two sizes: an empty one would give a sheet of
  // no size to every drawing made on it.
  const auto h = Parse_Long(height), w = Parse_Long(width);
  if (name.trimmed().isEmpty() || !h || !w || *h <= 0 || *w <= 0) return false;
  const QString entry = User_Paper_Entry(name, height, width);
  for (QString& e : list) {
    if (e.contains(QLatin1Char(',')) && e.section(QLatin1Char(','), 0, 0).trimmed() == name.trimmed()) {
      e = entry;
      return true;
    }
  }
  list << entry;
  return true;
}

QStringList User_Paper_File_Lines(const QStringList& list) {
  QStringList lines;
  for (const QString& e : list) {
    if (!e.contains(QLatin1Char(','))) continue;
    const QStringList f = e.split(QLatin1Char(','));
    lines << e;
    // Fields 1 and 2 swap: "A,297,210," is followed by "A,210,297,". A missing field comes out
    // empty.
    lines << f.value(0) + QLatin1Char(',') + f.value(2) + QLatin1Char(',') + f.value(1) + QLatin1Char(',');
  }
  return lines;
}

bool Save_User_Papers(const QStringList& list) {
  return Save_Cp932_Lines(Settings_File(QStringLiteral("Youshi.txt")), User_Paper_File_Lines(list));
}

}  // namespace brolvex
