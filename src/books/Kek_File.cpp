#include "books/Kek_File.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "core/Genba.h"
#include "core/Numbers.h"
#include "core/State.h"
#include "platform/Cp932.h"
#include "platform/FileSave.h"
#include "platform/Paths.h"

namespace brolvex {

QString Kek_Kind_Record(bool is_set) { return is_set ? QStringLiteral("1,") : QStringLiteral("0,"); }

QString Kek_Station_Record(const QString& station, const QString& instrument_height) {
  return QStringLiteral("D,") + station + QStringLiteral(",,") + instrument_height + QLatin1Char(',');
}

QString Kek_Sight_Record(const QString& target, const QString& memo, const QString& height,
                         const QString& direction, const QString& zenith, const QString& distance) {
  return QStringLiteral("F,") + target + QLatin1Char(',') + memo + QLatin1Char(',') + height + QStringLiteral(",,") +
         direction + QLatin1Char(',') + zenith + QLatin1Char(',') +
         (distance.isEmpty() ? QStringLiteral(",") : distance) + QStringLiteral(",,,000,.,");
}

QString Kek_Remark_Record(int line, QChar kind, const QString& point) {
  return QStringLiteral("*,") + QString::number(line) + QLatin1Char(',') + kind + QLatin1Char(',') + point +
         QLatin1Char(',');
}

QStringList Tidy_Kek_Lines(const QStringList& input) {
  QStringList lines = input;
  const int n = static_cast<int>(lines.size());
  auto blank = [&](int from, int to) {
    for (int i = std::max(from, 0); i <= to && i < n; ++i) lines[i].clear();
  };
  // b: index of the station record under review (-1 before the first one);
  // sights: the indices of its sight records; last: the index of its last
  // sight or remark record (-1 when none). Only sight records count as
  // sights; a remark between them goes with its group.
  int b = -1, last = -1;
  std::vector<int> sights;
  auto station = [&](int i) { return input[i].split(QLatin1Char(',')).value(1).trimmed(); };
  // A traverse between two known points has no backsight at its start: the
  // run's first set-up may hold only the leg to the next station. Such a
  // group stays when its one sight has a mean distance and its station is
  // set up nowhere else in the file (a set-up begun again keeps the later one).
  int first_station = -1;
  QHash<QString, int> setups;
  for (int i = 0; i < n; ++i)
    if (input[i].startsWith(QLatin1String("D,"))) {
      if (first_station < 0) first_station = i;
      ++setups[station(i)];
    }
  auto distance_of = [&](int i) { return Parse_Double(input[i].split(QLatin1Char(',')).value(7)); };
  auto lone_leg = [&] {
    return b == first_station && distance_of(sights.front()) != 0 && setups.value(station(b)) == 1;
  };
  auto review = [&] {
    if (b < 0) return;
    const int to = std::max(last, b);
    if (sights.empty()) {
      blank(b - 1, to);
    } else if (sights.size() == 1) {
      if (!lone_leg()) blank(b - 1, to);
    } else if (std::any_of(sights.begin() + 1, sights.end(), [&](int i) { return distance_of(i) == 0; })) {
      blank(b - 1, to);
    }
  };
  for (int i = 0; i < n; ++i) {
    if (input[i].startsWith(QLatin1String("D,"))) {
      review();
      b = i;
      last = -1;
      sights.clear();
    } else if (input[i].startsWith(QLatin1String("F,"))) {
      sights.push_back(i);
      last = i;
    } else if (b >= 0 && input[i].startsWith(QLatin1String("*,"))) {
      last = i;
    }
  }
  QStringList kept;
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) kept << line;
  return kept;
}

bool Tidy_Kek_File(const QString& kek_path) {
  const QString path = Resolve_Path_No_Case(kek_path);
  const std::optional<QStringList> lines = Read_Cp932_Lines(path);
  if (!lines) return false;
  return Site_Save_Lines(GenbaFolder, path, Tidy_Kek_Lines(*lines));
}

}  // namespace brolvex
